#pragma once

#include <optional>
#include <string>
#include <vector>

#include "journal/Enregistrement.h"
#include "journal/Rejeu.h"

// Whole files of a match or of a tournament at once, for the desktop game: what a file holds,
// one of its games played again under the rules, and a small file written in one go. Every
// refusal is a sentence in French that names the file.
namespace Journal {

// What a file holds: its match or tournament, its games' numbers in file order, and the
// games that a player lost by a fault, with that player and the other one by their indices
// among the file's players (Inscrits).
struct TInventaire {
  struct TFaute {
    int Numero = 0;
    int Fautif = 0, Adversaire = 0;
    bool operator==(const TFaute&) const = default;
  };
  TIdentite Identite;
  std::vector<int> Numeros;
  std::vector<TFaute> Fautes;
};
std::optional<TInventaire> Inventaire(const std::string& chemin, std::string& erreur);

// One game of a file, with the match or tournament it belongs to.
struct TPartieLue {
  TIdentite Identite;
  TPartieJouee Partie;
  Rejeu::TRejeu Rejouee;  // the game played again under the rules
};
// Game `numero`; nothing when the file is not a match's or a tournament's, lacks that game,
// or when the game's moves break the rules.
std::optional<TPartieLue> PartieDuFichier(const std::string& chemin, int numero,
                                          std::string& erreur);

// A file of these games of the match or tournament, in the order given, replacing any file
// of that name: a game of a tournament keeps the line that names its players.
bool EcritFichier(const std::string& chemin, const TIdentite& identite,
                  const std::vector<TPartieJouee>& parties, std::string& erreur);

}  // namespace Journal
