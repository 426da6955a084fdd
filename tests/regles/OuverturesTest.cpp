// The game's notation read back, openings drawn from a seed, and openings read from a file.
#include <gtest/gtest.h>

#include <sstream>

#include "regles/Ouvertures.h"
#include "regles/Regles.h"

// Covers all 2401 combinations of four coordinates from 0 to 6, legal or not; each must survive
// Notation and then LitNotation unchanged.
TEST(Notation, ReadsBackEveryMoveOnTheBoardAndNothingElse) {
  for (std::uint32_t c = 0; c < 7 * 7 * 7 * 7; ++c) {
    const TCoup coup = TCoupFait(c % 7, c / 7 % 7, c / 49 % 7, c / 343);
    ASSERT_EQ(Regles::LitNotation(Regles::Notation(coup)), coup) << Regles::Notation(coup);
  }
  // Lower case is read too. The letter names the row and the digit the column: b3 is row 1, column
  // 2.
  EXPECT_EQ(Regles::LitNotation("b3->d5"), TCoupFait(2, 1, 4, 3));
  // Rejected: empty text, a missing digit, a wrong or missing arrow, a trailing space, row H, and
  // columns 8 and 0.
  for (const char* faux :
       {"", "A1->B", "A1-B2", "A1->B2 ", "H1->A1", "A8->B2", "A0->B2", "A1=>B2"}) {
    EXPECT_EQ(Regles::LitNotation(faux), std::nullopt) << faux;
  }
}

// Aleatoire takes a seed, a pair number and a ply count; the same seed with another pair gives
// another opening.
TEST(Ouvertures, ASeedGivesEachPairItsOwnLegalOpeningAlways) {
  // Pinned: a change here changes the games of every seed people have quoted.
  EXPECT_EQ(Ouvertures::Texte(Ouvertures::Aleatoire(1, 0, 4)), "A1->C1 G1->G3 C1->A1 G3->F3");
  EXPECT_EQ(Ouvertures::Texte(Ouvertures::Aleatoire(1, 1, 4)), "G7->F7 G1->F1 A1->C1 G1->G2");
  EXPECT_EQ(Ouvertures::Texte(Ouvertures::Aleatoire(7, 0, 6)),
            "A1->C3 A7->B6 C3->C1 G1->E2 G7->E7 E2->F2");
  for (std::uint64_t paire = 0; paire < 200; ++paire) {
    const auto ouverture = Ouvertures::Aleatoire(3, paire, 8);
    const auto position = Ouvertures::Joue(ouverture);
    // Joue answers an empty optional when a move is illegal, so this checks that every drawn move
    // was legal in turn.
    ASSERT_TRUE(position) << Ouvertures::Texte(ouverture);
    EXPECT_FALSE(position->Finie);
    EXPECT_EQ(position->Plis, static_cast<int>(ouverture.size()));
  }
  // Zero plies asked gives an empty opening.
  EXPECT_TRUE(Ouvertures::Aleatoire(1, 5, 0).empty());
}

TEST(Ouvertures, AnOpeningThatWouldEndTheGameStopsBeforeTheLastPly) {
  // Forty random plies from the start often wipe a side out: the opening stops short instead.
  for (std::uint64_t paire = 0; paire < 50; ++paire) {
    // Only legality and an unfinished game are checked here, not how many of the 200 plies were
    // kept.
    const auto ouverture = Ouvertures::Aleatoire(11, paire, 200);
    const auto position = Ouvertures::Joue(ouverture);
    ASSERT_TRUE(position);
    EXPECT_FALSE(position->Finie);
  }
}

TEST(Ouvertures, ReadsOnePerLineAndNamesTheFirstBadLine) {
  // A comment line, a blank line, surrounding spaces and a CR before the newline are all skipped.
  std::istringstream bon("# deux ouvertures\nA1->B2 G1->F2\n\n  G7->F6  \r\n");
  std::string erreur;
  const auto lues = Ouvertures::Lit(bon, erreur);
  ASSERT_EQ(erreur, "");
  ASSERT_TRUE(lues);
  ASSERT_EQ(lues->size(), 2u);
  EXPECT_EQ(Ouvertures::Texte((*lues)[0]), "A1->B2 G1->F2");
  EXPECT_EQ(Ouvertures::Texte((*lues)[1]), "G7->F6");

  // G1 holds colour 2, so it cannot open: colour 1 moves first. In "A1->B2 A1->C3" the second move
  // is colour 2's turn, yet A1 belongs to colour 1. The error string is reused, and each failing
  // case overwrites it.
  const struct {
    const char* texte;
    const char* erreur;
  } cas[] = {
      {"A1->B2\nA1-B2\n", "ligne 2 : « A1-B2 » n'est pas un coup de la forme A1->B2"},
      {"A1->B2 A1->C3\n", "ligne 1 : le coup « A1->C3 » n'est pas légal"},
      {"G1->F2\n", "ligne 1 : le coup « G1->F2 » n'est pas légal"},
      {"# rien\n\n", "aucune ouverture dans le fichier"},
  };
  for (const auto& c : cas) {
    std::istringstream entree(c.texte);
    EXPECT_FALSE(Ouvertures::Lit(entree, erreur)) << c.texte;
    EXPECT_EQ(erreur, c.erreur) << c.texte;
  }
}
