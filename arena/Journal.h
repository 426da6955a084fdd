#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Enregistrement.h"

// The match file: a first line that names the match, then one JSON object per game, each
// written and flushed as the game is recorded. In a game's line everything before the key
// "mesures" depends only on the players, the opening and the colours; "mesures", last,
// holds what was measured (thinking and loading times).
namespace Journal {

nlohmann::ordered_json Entete(const TIdentite& identite);
std::string Ligne(const TPartieJouee& partie);
// A game read back from its line; nothing, with the reason, when the line is not one.
std::optional<TPartieJouee> LitPartie(const nlohmann::json& ligne, std::string& erreur);

// What an existing file holds. Its games go one by one to `parPartie`, in the file's order,
// so that reading a long file takes no more room than one game.
struct TContenu {
  nlohmann::json Entete;  // null when the file is empty
  std::int64_t Parties = 0;
  std::uintmax_t Longueur = 0;  // the bytes up to the end of the last whole line
  bool Dechire = false;         // the last line was cut short, and is left out
  std::string Erreur;           // a line in the middle is damaged: the file cannot go on
};
TContenu Relit(const std::string& chemin, const std::function<void(TPartieJouee&&)>& parPartie);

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

 private:
  std::FILE* FFichier = nullptr;
};

}  // namespace Journal
