// The rating list and the crosstable as people and programs read them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "rapport/Tableaux.h"
#include "tests/rapport/QuatreJoueurs.h"

namespace {

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> lignes;
  std::istringstream flux(texte);
  for (std::string l; std::getline(flux, l);) lignes.push_back(l);
  return lignes;
}

}  // namespace

TEST(Tableaux, AnInfiniteOrMissingRatingIsSaidNeverPrintedAsANumber) {
  const TQuatreJoueurs t;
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
