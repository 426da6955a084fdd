// The game driver with players that answer at once: how each kind of game ends and who wins.
#include <gtest/gtest.h>

#include "regles/Partie.h"

namespace {

// Every answer carries the same timings, 1000 ns and 3000 cycles, so a player's recorded total is
// 1000 times its move count and its cycle maximum is exactly 3000; a faulty answer also carries
// the detail "en panne" that the game is expected to pass on.
Partie::TReponse Reponse(TCoup coup, std::optional<Partie::TRaison> faute = std::nullopt) {
  Partie::TReponse r;
  r.Faute = faute;
  r.Coup = coup;
  r.Ns = 1000;
  r.Cycles = 3000;
  if (faute) r.Detail = "en panne";
  return r;
}

// Always plays the first entry of the legal-move list for its colour, so a game between two such
// players is fully determined.
Partie::TReponse PremierLegal(const TPlateau& p, std::uint8_t couleur) {
  return Reponse(Regles::CoupsLegaux(p, couleur).front());
}

// The start position, obtained by replaying an empty move list.
const Ouvertures::TPosition kDepart = *Ouvertures::Joue({});

}  // namespace

TEST(Partie, PlaysToTheEndUnderTheRulesAndTimesEveryMove) {
  const Partie::TResultat r = Partie::Joue(kDepart, PremierLegal, PremierLegal, 1000);
  EXPECT_EQ(r.Raison, Partie::TRaison::Fin);
  EXPECT_EQ(r.Fautif, 0);
  EXPECT_EQ(r.Gagnant, Regles::Gagnant(r.Pions));
  // Empty squares plus each colour's pieces always account for all 49 squares of the 7x7 board.
  EXPECT_EQ(r.Pions[0] + r.Pions[1] + r.Pions[2], 49);
  // Replaying the recorded moves gives the same board.
  auto position = Ouvertures::Joue(r.Coups);
  ASSERT_TRUE(position);
  EXPECT_TRUE(position->Finie);
  EXPECT_EQ(Regles::Compte(position->Plateau), r.Pions);
  EXPECT_EQ(r.Reflexion[0].Ns.size() + r.Reflexion[1].Ns.size(), r.Coups.size());
  EXPECT_EQ(r.Reflexion[0].NsTotal(), 1000 * r.Reflexion[0].Ns.size());
  EXPECT_EQ(r.Reflexion[0].CyclesMax, 3000u);
}

TEST(Partie, TheMoveLimitCountsTheOpeningAndDecidesByTheCounts) {
  const auto ouverture = *Ouvertures::Joue({TCoupFait(0, 0, 1, 1)});
  // With one opening move already made, a limit of 5 leaves room for 4 more moves before the game
  // stops with the Limite reason.
  const Partie::TResultat r = Partie::Joue(ouverture, PremierLegal, PremierLegal, 5);
  EXPECT_EQ(r.Raison, Partie::TRaison::Limite);
  EXPECT_EQ(r.Coups.size(), 4u);
  EXPECT_EQ(r.Gagnant, Regles::Gagnant(r.Pions));
}

TEST(Partie, APlayerThatFailsLosesWithTheReasonAndWhatWentWrong) {
  const struct {
    Partie::TReponse reponse;
    Partie::TRaison raison;
    const char* detail;
  } cas[] = {
      {Reponse(TCoupFait(0, 6, 3, 6)), Partie::TRaison::Illegal, "G1->G4"},
      {Reponse(TCoupFait(0, 6, 7, 6)), Partie::TRaison::Illegal, "0x06070600"},
      {Reponse(0, Partie::TRaison::Plantage), Partie::TRaison::Plantage, "en panne"},
      {Reponse(0, Partie::TRaison::Temps), Partie::TRaison::Temps, "en panne"},
      {Reponse(0, Partie::TRaison::Reponse), Partie::TRaison::Reponse, "en panne"},
  };
  for (const auto& c : cas) {
    // The failing player moves second, so exactly one move (player one's) is recorded before its
    // bad answer and player 1 wins; an off-board move is reported as its raw word in hex rather
    // than as square names.
    const auto fautif = [&c](const TPlateau&, std::uint8_t) { return c.reponse; };
    const Partie::TResultat r = Partie::Joue(kDepart, PremierLegal, fautif, 1000);
    EXPECT_EQ(r.Raison, c.raison) << c.detail;
    EXPECT_EQ(r.Fautif, 2);
    EXPECT_EQ(r.Gagnant, 1);
    EXPECT_EQ(r.Detail, c.detail);
    EXPECT_EQ(r.Coups.size(), 1u);
    EXPECT_FALSE(r.Abandonnee);
  }
}

TEST(Partie, AGameGivenUpIsNoResult) {
  // Gives up on its first turn; the game is then marked abandoned instead of being decided.
  const auto abandon = [](const TPlateau&, std::uint8_t) {
    Partie::TReponse r = Reponse(0);
    r.Abandon = true;
    return r;
  };
  EXPECT_TRUE(Partie::Joue(kDepart, abandon, PremierLegal, 1000).Abandonnee);
}
