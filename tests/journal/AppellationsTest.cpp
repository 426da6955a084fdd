// How the lists call a tournament's players: the author first, the file beside the name
// without one, and two players never alike.
#include "journal/Appellations.h"

#include <gtest/gtest.h>

TEST(Appellations, AuthorsComeFirstFilesStandBesideNamesAndNoTwoPlayersAreAlike) {
  TIdentite id;
  id.Tournoi.emplace();
  const struct {
    const char *fichier, *nom, *auteur, *attendu;
  } cas[] = {
      {"farid.so", "Hasard", "Farid Benali", "Farid Benali (Hasard)"},
      {"d1.so", "Double", "", "Double (d1.so)"},
      {"vide.so", "", "", "vide.so"},
      {"muet.so", "", "Zoé", "Zoé (muet.so)"},
      // One author, one name twice, case aside: the files tell them apart.
      {"a/p.so", "Naïf", "Anna", "Anna (Naïf, a/p.so)"},
      {"b/p.so", "NAÏF", "Anna", "Anna (NAÏF, b/p.so)"},
  };
  for (const auto& c : cas) id.Tournoi->Joueurs.push_back({c.fichier, c.nom, "", c.auteur, "", {}});
  const std::vector<TIdentite::TJoueur> inscrits = Journal::Inscrits(id);
  ASSERT_EQ(inscrits.size(), std::size(cas));
  for (std::size_t i = 0; i < inscrits.size(); ++i) {
    EXPECT_EQ(inscrits[i].Nom, cas[i].attendu);
    EXPECT_EQ(inscrits[i].Fichier, cas[i].fichier);
  }
}
