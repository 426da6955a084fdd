// The rating list and the crosstable as people and programs read them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "rapport/Tableaux.h"

namespace {

// Four players: 0 wins every game, 1 wins 3 of its 4 against 2, 3 plays none.
struct TTournoi {
  TTournoi() : Table(4), Victoires(4) {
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

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> lignes;
  std::istringstream flux(texte);
  for (std::string l; std::getline(flux, l);) lignes.push_back(l);
  return lignes;
}

}  // namespace

TEST(Tableaux, AnInfiniteOrMissingRatingIsSaidNeverPrintedAsANumber) {
  const TTournoi t;
  const auto lignes = Lignes(Tableaux::Texte(t.Donnees()));
  ASSERT_GE(lignes.size(), 5u);
  EXPECT_TRUE(std::regex_search(lignes[1], std::regex("^   1  Parfait <b> +\\+∞ +8  100\\.0 %$")))
      << lignes[1];
  // 3 wins in 4 games between two players: ratings ±200·log10(3) around a mean of 0.
  EXPECT_TRUE(std::regex_search(
      lignes[2], std::regex("^   2  Moyen +\\+95\\.4 +± 196\\.6 +8 +37\\.5 % +82\\.9 %$")))
      << lignes[2];
  EXPECT_TRUE(std::regex_search(lignes[4], std::regex("^   4  Absent +aucune partie +0$")))
      << lignes[4];
  const std::string notes = Tableaux::Texte(t.Donnees());
  EXPECT_NE(notes.find("la moyenne des joueurs cotés est 0."), std::string::npos);
  EXPECT_NE(notes.find("+∞ : n'a perdu aucune partie"), std::string::npos);
  EXPECT_NE(notes.find("aucune partie : ce joueur"), std::string::npos);

  const auto json = Tableaux::Json(t.Donnees());
  const auto& j = json["joueurs"];
  EXPECT_EQ(j[0]["statut"], "+inf");
  EXPECT_TRUE(j[0]["elo"].is_null() && j[0]["marge"].is_null() && j[0]["bas"].is_null());
  EXPECT_EQ(j[0]["score"], 1.0);
  EXPECT_NEAR(j[1]["elo"].get<double>(), 200 * std::log10(3.0), 1e-9);
  EXPECT_EQ(j[3]["statut"], "sans_partie");
  EXPECT_TRUE(j[3]["score"].is_null());
  EXPECT_EQ(
      Tableaux::JsonCroise(t.Donnees())[2],
      (nlohmann::ordered_json{
          {"joueurs", {"m.so", "n.so"}}, {"victoires", {3, 1}}, {"pentanomial", {0, 0, 1, 0, 1}}}));
}

TEST(Tableaux, TheReportDrawsIntervalsAndColoursTheGridByScore) {
  const TTournoi t;
  const std::string liste = Tableaux::Html(t.Donnees());
  const std::string grille = Tableaux::HtmlCroise(t.Donnees(), true);
  EXPECT_NE(liste.find("Parfait &lt;b&gt;"), std::string::npos);
  EXPECT_EQ((liste + grille).find("<b>"), std::string::npos);
  for (const char* mauvais : {"nan", "inf", "NaN"}) {
    EXPECT_EQ(liste.find(mauvais), std::string::npos) << mauvais;
  }
  // The perfect score an arrow off the scale, the two rated players a point each.
  EXPECT_NE(liste.find("class=\"fleche plus\""), std::string::npos);
  std::ptrdiff_t points = 0;
  for (std::size_t p = liste.find("class=\"point\""); p != std::string::npos;
       p = liste.find("class=\"point\"", p + 1)) {
    ++points;
  }
  EXPECT_EQ(points, 2);
  // A pairing won in full is green, lost in full red, three out of four in between.
  EXPECT_NE(grille.find("background:#a8dbb8\" title=\"Parfait &lt;b&gt; contre Moyen : 4 "
                        "victoires, 0 défaites ; paires à 0, ½, 1, 1½, 2 points : 0, 0, 0, 0, 2"),
            std::string::npos);
  EXPECT_NE(grille.find("background:#f0b3ab\" title=\"Moyen contre Parfait"), std::string::npos);
  EXPECT_NE(grille.find("background:#cee9d9\" title=\"Moyen contre Naïf"), std::string::npos);
  EXPECT_NE(grille.find("<details open><summary>3 appariements"), std::string::npos);
}
