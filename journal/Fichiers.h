#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Enregistrement.h"
#include "Rejeu.h"

// Whole match files at once, for the desktop game: what a file holds, one of its games played
// again under the rules, and a small file written in one go. Every refusal is a sentence in
// French that names the file.
namespace Journal {

// What a file holds: its match, its games' numbers in file order, and those of the games
// that a player lost by a fault.
struct TSommaire {
  TIdentite Identite;
  std::vector<int> Numeros;
  std::vector<int> Fautes;
};
std::optional<TSommaire> Sommaire(const std::string& chemin, std::string& erreur);

// One game of a file, with the match it belongs to.
struct TPartieLue {
  TIdentite Identite;
  TPartieJouee Partie;
  Rejeu::TRejeu Rejouee;  // the game played again under the rules
};
// Game `numero`; nothing when the file is not a match file, lacks that game, or when the
// game's moves break the rules.
std::optional<TPartieLue> PartieDuFichier(const std::string& chemin, int numero,
                                          std::string& erreur);

// A file of these games of the match, in the order given, replacing any file of that name.
bool EcritFichier(const std::string& chemin, const TIdentite& identite,
                  const std::vector<TPartieJouee>& parties, std::string& erreur);

}  // namespace Journal
