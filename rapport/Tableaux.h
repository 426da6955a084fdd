#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "journal/Enregistrement.h"
#include "rapport/Typographie.h"
#include "stats/Classement.h"
#include "stats/TableCroisee.h"

// The rating list and the crosstable of a run as people and programs read them: lines for
// the terminal and JSON; TableauxHtml.h draws them on the report page. Made from the figures
// alone.
namespace Tableaux {

struct TDonnees {
  const Classement::TListe& Liste;
  const TTableCroisee& Table;
  const std::vector<std::string>& Noms;      // how each player is called, by index
  const std::vector<std::string>& Fichiers;  // what tells their files apart, by index
  std::optional<Classement::TAncre> Ancre;   // asked for: it may not have held
  // A tournament's players as its file has them: their authors, groups and copies.
  const std::vector<TTournoi::TInscrit>* Inscrits = nullptr;
};

// The list, best first, with the notes it needs: the scale, and why a rating is missing.
std::string Texte(const TDonnees& d);
// Each pairing's wins, as a grid of the players in the list's order; `grille` false, as one
// line per pairing with its pairs by points, for schedules that meet few of the pairs.
std::string TexteCroise(const TDonnees& d, bool grille);

// {"echelle":…,"ancre":…,"joueurs":[…]} in the list's order, and the pairings.
nlohmann::ordered_json Json(const TDonnees& d);
nlohmann::ordered_json JsonCroise(const TDonnees& d);

// The pairings that have games, each once, the lower index first.
std::vector<std::pair<int, int>> Appariements(const TDonnees& d);

// The words that stand for a missing rating: "—" alone in its tier, "aucune partie".
std::string EloOuStatut(const Classement::TJoueur& joueur, Typographie::TTypo typo);
// The rank range, "3–5"; "—" without games.
std::string RangTexte(const Classement::TJoueur& joueur);
// The line that opens a tier when there are several: "Palier 2 sur 3 : au-dessous du palier
// 1 ; au-dessus du palier 3 ; Elo relatifs à la moyenne du palier".
std::string Palier(const TDonnees& d, std::size_t palier);
// The notes under the list: the scale, and what each kind of missing rating means.
std::vector<std::string> Notes(const TDonnees& d, Typographie::TTypo typo);

}  // namespace Tableaux
