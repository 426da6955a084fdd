// The desktop game's games as match files record them.
#include "game/Carnet.h"

#include <gtest/gtest.h>

TEST(Carnet, TournamentGamesTakeNumbersByTheirColours) {
  const TIdentite::TJoueur a{"a.so", "A"}, b{"b.so", "B"}, c{"", "Humain"};
  const auto partie = [](TIdentite::TJoueur un, TIdentite::TJoueur deux) {
    Carnet::TPartie p;
    p.Joueurs = {un, deux};
    return p;
  };
  std::string erreur;
  // Without a swap (both names left empty): every game has A on side 1.
  const auto fichier = Carnet::FichierDeTournoi({partie(a, b), partie(a, b), partie(b, a)}, erreur);
  ASSERT_TRUE(fichier) << erreur;
  std::vector<int> numeros;
  for (const TPartieJouee& p : fichier->Parties) numeros.push_back(p.Numero);
  EXPECT_EQ(numeros, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(fichier->Identite.Parties, 4);
  EXPECT_EQ(fichier->Identite.Joueurs[kA].Fichier, "a.so");
  EXPECT_FALSE(Carnet::FichierDeTournoi({partie(a, b), partie(c, b)}, erreur));
  EXPECT_EQ(erreur,
            "la partie 2 du tournoi n'oppose pas les joueurs de la partie 1 : un fichier "
            "de match ne tient que deux joueurs");
  EXPECT_FALSE(Carnet::FichierDeTournoi({}, erreur));
}
