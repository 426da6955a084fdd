#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Bilan.h"
#include "Classement.h"
#include "Enregistrement.h"
#include "Palmares.h"
#include "TableCroisee.h"

// The running summary of a tournament, fed its games in any order: the crosstable, and per
// player how it lost and how long it thought. Its space grows with the square of the players,
// not with the games.
class TBilanTournoi {
 public:
  explicit TBilanTournoi(int joueurs);

  void Ajoute(const TPartieJouee& partie);

  std::int64_t Parties() const { return FParties; }
  const TTableCroisee& Table() const { return FTable; }
  const TBilan::TJoueur& Joueur(int i) const { return FJoueurs[static_cast<std::size_t>(i)]; }

 private:
  TTableCroisee FTable;
  std::vector<TBilan::TJoueur> FJoueurs;
  std::int64_t FParties = 0;
};

// The figures of a tournament's end: its rating list from every game, and what lists show of
// its players.
struct TPalmaresTournoi {
  TPalmaresTournoi(const TBilanTournoi& bilan, const TIdentite& identite,
                   std::optional<Classement::TAncre> ancre);
  Palmares::TDonnees Donnees() const { return {Liste, Table, Noms, Fichiers, Ancre}; }
  // Every pairing in a grid, when the schedule meets them all and the grid stays readable.
  bool Grille() const;

  const TBilanTournoi& Bilan;
  const TIdentite& Identite;
  const TTableCroisee& Table;
  std::optional<Classement::TAncre> Ancre;
  Classement::TListe Liste;
  std::vector<std::string> Noms, Fichiers;
};

// The summary for people, and the same for programs.
std::string Tableau(const TPalmaresTournoi& p, const TDeroulement& d);
nlohmann::ordered_json Json(const TPalmaresTournoi& p, const TDeroulement& d);
// The losses by reason of each player, in the list's order: "fin 12, plantage 3".
std::string Defaites(const TBilan::TJoueur& joueur, Redaction::TTypo typo);
