#pragma once

#include <string>
#include <vector>

#include "journal/Enregistrement.h"
#include "rapport/Bilan.h"
#include "rapport/Tableaux.h"
#include "rapport/Typographie.h"
#include "stats/Classement.h"

// What the summary's three forms — for a terminal, for programs, the report's page — read at
// the end of a run, and the sentences they share. They say the same of every run; a match
// adds its head-to-head figures, a tournament its rating list and its crosstable.
struct TSommaire {
  TSommaire(const TBilan& bilan, const TIdentite& identite, const TDeroulement& deroulement);

  const TBilan& Bilan;
  const TIdentite& Identite;
  const TDeroulement& Deroulement;
  bool Tournoi() const { return Identite.Tournoi.has_value(); }
  const char* Quoi() const { return Nature(Identite); }

  // How each player is called, and what tells their files apart, by index.
  std::vector<std::string> Noms, Fichiers;
  // How the per-player sections name a player: "A  Naif" in a match, its name in a tournament.
  std::string Joueur(int i) const;
  // A tournament's rating list from every game; a match has none.
  Classement::TListe Liste;
  // The players in the order the sections list them: the rating list's, in a match A then B.
  std::vector<int> Ordre;

  Tableaux::TDonnees Donnees() const {
    return {Liste,    Bilan.Table(), Noms,
            Fichiers, Bilan.Ancre(), Tournoi() ? &Identite.Tournoi->Joueurs : nullptr};
  }
  // Every pairing in a grid, when the schedule meets them all and the grid stays readable.
  bool Grille() const;
};

// Why the run stopped where it did, in one sentence.
std::string Arret(const TSommaire& s, Typographie::TTypo typo);
// What the reader must know before the figures: an interrupted run, missing games.
std::vector<std::string> Remarques(const TDeroulement& d, const char* quoi);
// Copied work, one sentence per player that others' files copy: "Copie : naif.so (Anna
// Martin, groupe TP1) a le même contenu que naif-bis.so (Bruno Petit, groupe TP2), qui joue
// pour les deux." Empty in a match.
std::vector<std::string> Copies(const TIdentite& identite);
// The games a merge left out after the SPRT's decision; empty when there are none. Not part
// of the summary, which is the one a single run gives.
std::string Ecartees(const TBilan& bilan, const TDeroulement& d);
// The games of the player lost by its fault: "3 (plantage : signal 11), 8 (temps …)…".
std::string Fautes(const TBilan::TJoueur& joueur, Typographie::TTypo typo,
                   std::size_t max = TBilan::kFautesGardees);
// The SPRT's decision: "H1 acceptée", "en cours".
std::string Decision(const TBilan& bilan);
