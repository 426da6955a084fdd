// The rating list and the crosstable as people and programs read them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <tuple>

#include "rapport/Fiche.h"
#include "rapport/Tableaux.h"
#include "rapport/TableauxHtml.h"
#include "tests/rapport/QuatreJoueurs.h"

namespace {

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> lignes;
  std::istringstream flux(texte);
  for (std::string l; std::getline(flux, l);) lignes.push_back(l);
  return lignes;
}

}  // namespace

TEST(Tableaux, AMissingRatingIsSaidNeverPrintedAsANumberAndEachTierIsNamed) {
  const TQuatreJoueurs t;
  const auto lignes = Lignes(Tableaux::Texte(t.Donnees()));
  ASSERT_GE(lignes.size(), 7u);
  EXPECT_EQ(lignes[1], "Palier 1 sur 2 : au-dessus du palier 2 ; un joueur seul : pas de cote");
  EXPECT_TRUE(std::regex_search(lignes[2], std::regex("^   1  Parfait <b> +— +8  100\\.0 %$")))
      << lignes[2];
  EXPECT_EQ(lignes[3],
            "Palier 2 sur 2 : au-dessous du palier 1 ; Elo relatifs à la moyenne du palier");
  // 3 wins in 4 games between two players: ratings ±200·log10(3) around a mean of 0, not
  // separated at 95 %.
  EXPECT_TRUE(std::regex_search(
      lignes[4], std::regex("^ 2–3  Moyen +\\+95\\.4 +± 196\\.6 +8 +37\\.5 % +82\\.9 %$")))
      << lignes[4];
  EXPECT_TRUE(std::regex_search(lignes[6], std::regex("^   —  Absent +aucune partie +0$")))
      << lignes[6];
  const std::string notes = Tableaux::Texte(t.Donnees());
  EXPECT_NE(notes.find("l'intervalle de confiance à 95 % de l'écart du joueur à la moyenne des "
                       "joueurs cotés de son palier (0)."),
            std::string::npos);
  EXPECT_NE(notes.find("Paliers : des joueurs dont"), std::string::npos);
  EXPECT_NE(notes.find("aucune partie : ce joueur"), std::string::npos);

  const auto json = Tableaux::Json(t.Donnees());
  const auto& j = json["joueurs"];
  EXPECT_EQ(j[0]["statut"], "seul");
  EXPECT_EQ(j[0]["rang_texte"], "1");
  EXPECT_EQ(j[1]["rang_min"], 2);
  EXPECT_EQ(j[1]["rang_max"], 3);
  EXPECT_EQ(json["paliers"][1]["dessus"], nlohmann::ordered_json::array({1}));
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

// Near certainty is not certainty, and equal results share their rank, on a terminal as on
// the page.
TEST(Tableaux, TiesShareARankAndNearCertaintyIsNotPrintedAsCertainty) {
  // 0 beats 1 and 2 by 40 to 2 each; 1 and 2 split their games.
  TTableCroisee table(3);
  Classement::TVictoires v(3);
  int paire = 0;
  for (const auto& [a, b, ga, gb] : {std::tuple{0, 1, 40, 2}, {0, 2, 40, 2}, {1, 2, 5, 5}}) {
    for (int k = 0; k < ga + gb; ++k) table.Ajoute(paire + k / 2, k < ga ? a : b, k < ga ? b : a);
    paire += (ga + gb + 1) / 2;
    v(a, b) = ga, v(b, a) = gb;
  }
  const Classement::TListe liste = Classement::Calcule(v);
  const std::vector<std::string> noms = {"Fort", "Jumeau", "Jumelle"}, fichiers = {"f", "j", "k"};
  const Tableaux::TDonnees d{liste, table, noms, fichiers, std::nullopt};
  const auto lignes = Lignes(Tableaux::Texte(d));
  EXPECT_TRUE(std::regex_search(lignes[1], std::regex("^   1  Fort .* >99\\.9 %$"))) << lignes[1];
  EXPECT_TRUE(std::regex_search(lignes[2], std::regex("^ 2–3  Jumeau "))) << lignes[2];
  EXPECT_TRUE(std::regex_search(lignes[3], std::regex("^ 2–3  Jumelle "))) << lignes[3];
  const std::string page = TableauxHtml::Html(d);
  EXPECT_NE(page.find("&gt;99,9\u00A0%"), std::string::npos) << page;
  EXPECT_EQ(page.find("100,0"), std::string::npos) << page;
  std::ptrdiff_t partages = 0;
  for (std::size_t p = page.find(">2–3<"); p != std::string::npos; p = page.find(">2–3<", p + 1)) {
    ++partages;
  }
  EXPECT_EQ(partages, 2);
}

// A sheet's name comes from a file that a player's author chose: it never leaves the folder,
// never hides, never takes the index's place or another sheet's.
TEST(Fiche, ASheetsFileNameStaysInItsFolder) {
  EXPECT_EQ(Fiche::NomsDeFichiers({"alice/joueur.so", "bob/joueur.so", "../../etc/x.so",
                                   ".cache.so", "INDEX.so", "Chloé.dll", "a", "A", ""}),
            (std::vector<std::string>{"alice_joueur", "bob_joueur", "_.._.._etc_x", "_.cache",
                                      "INDEX-2", "Chlo__", "a", "A-2", "_"}));
}
