#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Enregistrement.h"

// The match file: a first line that names the match, then one JSON object per game, each
// written and flushed as the game is recorded. In a game's line everything before the key
// "mesures" depends only on the players, the opening and the colours; "mesures", last,
// holds what was measured (thinking and loading times).
namespace Journal {

// The first line: {"vorpex_arene":1,"match":{...}}, and "tranche":{"indice":I,"nombre":N} after
// "match" in a shard's file. "match" alone says which match the file belongs to.
nlohmann::ordered_json Entete(const TIdentite& identite);
// The identity that a first line gives; nothing, with the reason, when it is not one.
std::optional<TIdentite> LitEntete(const nlohmann::json& entete, std::string& erreur);
std::string Ligne(const TPartieJouee& partie);
// A game read back from its line; nothing, with the reason, when the line is not one.
std::optional<TPartieJouee> LitPartie(const nlohmann::json& ligne, std::string& erreur);

// An existing file read one game at a time, so that reading a long file, or several side by
// side, takes no more room than one game each.
class TLecteur {
 public:
  // Reads the first line at once.
  explicit TLecteur(const std::string& chemin);

  // The next game; nothing at the end of the file, and at a line that is not a game.
  std::optional<TPartieJouee> Suivante();

  const std::string& Chemin() const { return FChemin; }
  const nlohmann::json& Entete() const { return FEntete; }  // null when the file is empty
  std::int64_t Parties() const { return FParties; }         // handed over so far
  std::uintmax_t Longueur() const { return FLongueur; }     // the bytes of those lines
  // The last line was cut short, and is left out.
  bool Dechire() const { return FDechire; }
  // The file cannot be read, or a line in the middle is damaged.
  const std::string& Erreur() const { return FErreur; }

 private:
  // The next line's object when `bonne` finds it right, says why not otherwise.
  std::optional<nlohmann::json> Objet(
      const std::function<bool(const nlohmann::json&, std::string&)>& bonne);

  std::string FChemin;
  std::ifstream FEntree;
  nlohmann::json FEntete;
  int FLigne = 0;
  std::int64_t FParties = 0;
  std::uintmax_t FLongueur = 0;
  bool FDechire = false;
  std::string FErreur;
};

// The file being written.
class TFichier {
 public:
  TFichier() = default;
  ~TFichier();
  TFichier(const TFichier&) = delete;
  TFichier& operator=(const TFichier&) = delete;

  // A new file; refused when one is there already.
  bool Cree(const std::string& chemin, std::string& erreur);
  // An existing file, cut to `longueur` bytes, to write after them.
  bool Continue(const std::string& chemin, std::uintmax_t longueur, std::string& erreur);
  // Writes the line and its end, and hands them to the system at once.
  bool Ecrit(const std::string& ligne);
  void Ferme();

 private:
  std::FILE* FFichier = nullptr;
};

}  // namespace Journal
