// The player as a host sees it: the built library loaded by path, bound by export name.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/Bibliotheque.h"
#include "sdk/vorpex_joueur.h"

namespace {

// A side's hold on the library: one use of it and its three exports.
struct Joueur {
  Bibliotheque Lib{FERROX_MODULE};
  TGetPlayerName GetPlayerName = Lib.Fonction<TGetPlayerName>("GetPlayerName");
  TGetBoardSize GetBoardSize = Lib.Fonction<TGetBoardSize>("GetBoardSize");
  TComputeMove ComputeMove = Lib.Fonction<TComputeMove>("ComputeMove");
};

struct Depart {
  TPlateau p{};
  Depart() {
    p[VorpexIndice(0, 0)] = p[VorpexIndice(6, 6)] = VORPEX_JOUEUR1;
    p[VorpexIndice(0, 6)] = p[VorpexIndice(6, 0)] = VORPEX_JOUEUR2;
  }
};

// From seed 0 the generator picks the 1st, 1st and 6th of the six best first moves.
const TCoup Premiers[] = {TCoupFait(0, 0, 0, 1), TCoupFait(0, 0, 0, 1), TCoupFait(6, 6, 6, 5)};

TEST(Module, ExportsItsThreeFunctions) {
  Joueur j;
  ASSERT_TRUE(j.Lib.Chargee());
  EXPECT_NE(j.GetPlayerName, nullptr);
  EXPECT_NE(j.GetBoardSize, nullptr);
  EXPECT_NE(j.ComputeMove, nullptr);
}

TEST(Module, NameIsACountedStringAndTouchesNothingAfterIt) {
  Joueur j;
  std::array<char, VORPEX_TAILLE_NOM> tampon;
  tampon.fill('\xA5');
  EXPECT_EQ(j.GetPlayerName(tampon.data()), tampon.data());
  const std::string nom = "Ferrox (V1.1)";
  EXPECT_EQ(static_cast<unsigned char>(tampon[0]), nom.size());
  EXPECT_EQ(std::string(tampon.data() + 1, nom.size()), nom);
  for (std::size_t i = nom.size() + 1; i < tampon.size(); ++i) {
    ASSERT_EQ(tampon[i], '\xA5') << "byte " << i;
  }
}

TEST(Module, BoardSizeIsSevenBeforeAndAfterMoves) {
  Joueur j;
  EXPECT_EQ(j.GetBoardSize(), 7);
  Depart d;
  j.ComputeMove(d.p, 1);
  j.ComputeMove(d.p, 2);
  EXPECT_EQ(j.GetBoardSize(), 7);
}

TEST(Module, FreshLoadPicksTheKnownSequence) {
  Joueur j;
  Depart d;
  for (TCoup attendu : Premiers) EXPECT_EQ(j.ComputeMove(d.p, 1), attendu);
}

// Only the low byte of the colour counts; a call outside the host's guarantees answers a
// move that no board accepts and leaves the sequence where it was.
TEST(Module, ReadsTheColourLowByteOnly) {
  Joueur j;
  Depart d;
  TPlateau seul1{};
  seul1[VorpexIndice(3, 3)] = VORPEX_JOUEUR1;
  EXPECT_EQ(j.ComputeMove(d.p, 0xFFFFFF00u), 0xFFFFFFFFu);
  EXPECT_EQ(j.ComputeMove(d.p, 0x00000103u), 0xFFFFFFFFu);
  EXPECT_EQ(j.ComputeMove(seul1, 2), 0xFFFFFFFFu);
  EXPECT_EQ(j.ComputeMove(d.p, 0xABCDEF01u), Premiers[0]);
  EXPECT_EQ(j.ComputeMove(d.p, 0x00000201u), Premiers[1]);
  EXPECT_EQ(j.ComputeMove(d.p, 0xFFFFFF01u), Premiers[2]);
}

TEST(Module, ReloadingStartsTheSequenceAgain) {
  Depart d;
  {
    Joueur j;
    for (TCoup attendu : Premiers) EXPECT_EQ(j.ComputeMove(d.p, 1), attendu);
  }
  Joueur j;
  for (TCoup attendu : Premiers) EXPECT_EQ(j.ComputeMove(d.p, 1), attendu);
}

// Two sides holding the same file share one copy: they draw from one sequence, and the
// release of one leaves the other playing on.
TEST(Module, TwoLoadsShareOneState) {
  Depart d;
  auto a = std::make_unique<Joueur>();
  Joueur b;
  ASSERT_EQ(a->Lib.Handle(), b.Lib.Handle());
  EXPECT_EQ(a->ComputeMove(d.p, 1), Premiers[0]);
  EXPECT_EQ(b.ComputeMove(d.p, 1), Premiers[1]);
  a.reset();
  EXPECT_EQ(b.ComputeMove(d.p, 1), Premiers[2]);
}

}  // namespace
