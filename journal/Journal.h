#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "journal/Enregistrement.h"

// The match file: a first line that names the match, then one JSON object per game, each
// written and flushed as the game is recorded. In a game's line everything before the key
// "mesures" depends only on the players, the opening and the colours; "mesures", last,
// holds what was measured (thinking and loading times).
namespace Journal {

// How a game's line names its players A and B.
inline constexpr const char* kCotes[2] = {"A", "B"};

// The first line: {"vorpex_arene":1,"match":{...}}, and "tranche":{"indice":I,"nombre":N} after
// "match" in a shard's file, then "isolement":"aucun : RAISON" when the players ran without
// the kernel's sandbox. "match" alone says which match the file belongs to. A tournament's
// file has "tournoi" in place of "match": its players, each with its file, its name and its
// content's hash, its schedule and the settings of its games.
nlohmann::ordered_json Entete(const TIdentite& identite);
// That line as it is written; a name that is not UTF-8 is written with replacement characters.
std::string LigneEntete(const TIdentite& identite);
// The identity that a first line gives; nothing, with the reason in French, when it is not
// one. Every field's type and range is checked.
std::optional<TIdentite> LitEntete(const nlohmann::json& entete, std::string& erreur);
// The key of the first line that says why the players ran without the kernel's sandbox.
inline constexpr const char* kIsolement = "isolement";

// What two runs must agree on to be one match, beyond their players and settings.
struct TComparaison {
  bool Tranche = true;  // the shard: a resumed run is the same one, shards to merge are not
  // Why the system refused the sandbox, or only whether it did.
  bool RaisonDuBac = true;
};
// Where the first lines of two runs differ, within their match or their tournament: each field
// by its path ("joueurs.B.nom", "ouvertures.graine", "tranche", "isolement", "tournoi" when one
// run is a match and the other a tournament). Empty: they are the same match.
std::vector<std::string> Ecarts(const TIdentite& a, const TIdentite& b, TComparaison comparaison);

// A tournament's game names its two players after its number: "joueurs":{"A":…,"B":…}, by
// their files as the header tells them apart.
std::string Ligne(const TPartieJouee& partie, const TIdentite* identite = nullptr);
// A game read back from its line, every field's type and range checked; nothing, with the
// reason in French, when the line is not one. Whether its moves make the result it gives is
// Rejeu::Recoupe's part, which needs the match.
std::optional<TPartieJouee> LitPartie(const nlohmann::json& ligne, std::string& erreur);

// The bounds of a line, which keep a damaged file from taking much memory: a game's line at
// the longest settings (Limites::kCoups plies) stays under half of this; the deepest line
// written nests four levels.
constexpr std::size_t kLigneMax = 8u << 20;
constexpr int kProfondeurMax = 8;

// A match file read one game at a time, so that reading a long file, or several side by
// side, takes no more room than one game each. Each game is handed over only when its line
// is whole and right: its fields, its number (in the match, in the header's shard, after the
// one before) and its replay under the rules (Rejeu::Recoupe).
class TLecteur {
 public:
  // Reads the first line at once.
  explicit TLecteur(const std::string& chemin);
  // The same from a stream; `nom` names it in messages.
  TLecteur(std::unique_ptr<std::istream> entree, std::string nom);

  // The next game; nothing at the end of the file, and at a line that is not a game.
  std::optional<TPartieJouee> Suivante();

  const std::string& Chemin() const { return FChemin; }
  const nlohmann::json& Entete() const { return FEntete; }  // null when the file is empty
  // What the first line says; valid once Entete() is not null and Erreur() empty.
  const TIdentite& Identite() const { return FIdentite; }
  std::int64_t Parties() const { return FParties; }      // handed over so far
  std::uintmax_t Longueur() const { return FLongueur; }  // the bytes of those lines
  // The last line was cut short, and is left out.
  bool Dechire() const { return FDechire; }
  // The file cannot be read, or a line is not what it should be: said in French, with the
  // file's name and the line's number.
  const std::string& Erreur() const { return FErreur; }

 private:
  void LitEnTete();
  // The next line, without its end, kept to kLigneMax + 1 bytes; false at the end of the file.
  // `entiere`: its end was there.
  bool LigneSuivante(std::string& ligne, bool& entiere);
  // The next whole line's object, or nothing at the end, at a torn last line or at an error.
  std::optional<nlohmann::json> Objet();
  void Refuse(const std::string& raison);
  std::string Verifie(const TPartieJouee& partie) const;
  // A tournament's game: its players by their files, who must be its pairing's.
  std::string Joueurs(const nlohmann::json& ligne, TPartieJouee& partie) const;

  std::string FChemin;
  std::unique_ptr<std::istream> FEntree;
  std::vector<char> FBloc = std::vector<char>(1 << 16);  // read ahead
  std::size_t FDebut = 0, FFin = 0;                      // what of it is left
  nlohmann::json FEntete;
  TIdentite FIdentite;
  std::optional<TCalendrier> FCalendrier;  // a tournament's
  int FLigne = 0;
  int FDerniere = 0;  // the number of the game before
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
