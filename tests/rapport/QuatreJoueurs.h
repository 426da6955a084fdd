#pragma once
// The tournament that the tests of the rating list and the crosstable read.
#include <string>
#include <vector>

#include "rapport/Tableaux.h"
#include "stats/Classement.h"
#include "stats/TableCroisee.h"

// Four players: 0 wins every game, 1 wins 3 of its 4 against 2, 3 plays none.
struct TQuatreJoueurs {
  TQuatreJoueurs() : Table(4), Victoires(4) {
    int paire = 0;
    const auto joue = [&](int a, int b, int gagnesParA) {
      for (int partie = 0; partie < 4; ++partie) {
        const bool aGagne = partie < gagnesParA;
        Table.Ajoute(paire + partie / 2, aGagne ? a : b, aGagne ? b : a);
      }
      paire += 2;
    };
    joue(0, 1, 4), joue(0, 2, 4), joue(1, 2, 3);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        if (i != j) Victoires(i, j) = Table.Victoires(i, j);
      }
    }
    Liste = Classement::Calcule(Victoires);
  }
  Tableaux::TDonnees Donnees() const { return {Liste, Table, Noms, Fichiers, std::nullopt}; }

  TTableCroisee Table;
  Classement::TVictoires Victoires;
  Classement::TListe Liste;
  std::vector<std::string> Noms = {"Parfait <b>", "Moyen", "Naïf", "Absent"};
  std::vector<std::string> Fichiers = {"p.so", "m.so", "n.so", "a.so"};
};
