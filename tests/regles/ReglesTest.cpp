/*
 * Checks the rules of the 7x7 board game: the start position, how a move is packed into one 32-bit
 * word, which copies and jumps are legal, how enemy pieces next to the destination are converted,
 * who has the turn after a move and when the game ends, and who wins on the counts. A local helper
 * builds each board from seven row strings, so every case reads as a picture. Squares are always
 * addressed column first, row second.
 */
#include "regles/Regles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Regles;

namespace {

// A board from seven strings, one per row A..G, each character a column 1..7:
// '.' empty, 'x' colour 1, 'o' colour 2.
struct Plateau {
  TPlateau p{};
  explicit Plateau(const char* const (&lignes)[7]) {
    for (int l = 0; l < 7; ++l) {
      for (int c = 0; c < 7; ++c) {
        const char ch = lignes[l][c];
        // Case takes (column, row), so the character at row l, column c of the picture goes to (c,
        // l).
        Case(p, c, l) = ch == 'x' ? 1 : ch == 'o' ? 2 : 0;
      }
    }
  }
  // The default board is the rules' start position, not an empty board.
  Plateau() { PositionDepart(p); }
};

// Narrows plain ints to bytes so cases can be written as numbers; out-of-board values such as 7 or
// 255 reach the rules unchanged.
TCoup Coup(int cd, int ld, int ca, int la) {
  return TCoupFait(static_cast<uint8_t>(cd), static_cast<uint8_t>(ld), static_cast<uint8_t>(ca),
                   static_cast<uint8_t>(la));
}

}  // namespace

TEST(Regles, StartPosition) {
  Plateau depart;
  EXPECT_EQ(Case(depart.p, 0, 0), 1);
  EXPECT_EQ(Case(depart.p, 6, 6), 1);
  EXPECT_EQ(Case(depart.p, 0, 6), 2);
  EXPECT_EQ(Case(depart.p, 6, 0), 2);
  // 45 empty squares and two pieces per colour, each colour holding a pair of opposite corners.
  EXPECT_EQ(Compte(depart.p), (TComptes{45, 2, 2}));
  EXPECT_TRUE(PeutJouer(depart.p, 1));
  EXPECT_TRUE(PeutJouer(depart.p, 2));
}

TEST(Regles, MoveWordBytesInMemoryOrder) {
  const TCoup coup = Coup(2, 1, 4, 3);  // B3 -> D5
  unsigned char octets[4];
  std::memcpy(octets, &coup, 4);
  // Finds the byte order at run time: the byte-by-byte check only holds on a little-endian
  // machine, while the arithmetic check below holds everywhere.
  const bool petitBoutiste = [] {
    const uint32_t un = 1;
    unsigned char b;
    std::memcpy(&b, &un, 1);
    return b == 1;
  }();
  if (petitBoutiste) {
    EXPECT_EQ(std::string(octets, octets + 4), std::string("\x02\x01\x04\x03", 4));
  }
  // From least to most significant byte: source column, source row, destination column,
  // destination row, giving 2 + 1*256 + 4*65536 + 3*16777216.
  EXPECT_EQ(coup, 2u + 256u * 1 + 65536u * 4 + 16777216u * 3);
  EXPECT_EQ(TCoupColDep(coup), 2);
  EXPECT_EQ(TCoupLigDep(coup), 1);
  EXPECT_EQ(TCoupColArr(coup), 4);
  EXPECT_EQ(TCoupLigArr(coup), 3);
}

TEST(Regles, MaxiMiniClampSignedBytes) {
  EXPECT_EQ(Maxi(0, -2), 0);
  EXPECT_EQ(Mini(6, 8), 6);
  EXPECT_EQ(Maxi(-1, -2), -1);
  // Column 0, row 6, radius 2: 0-2 = -2 is clamped up to 0 and 6+2 = 8 down to 6, giving columns
  // 0..2 and rows 4..6.
  const TBloc coin = Voisinage(0, 6, 2);
  EXPECT_EQ(coin.ColMin, 0);
  EXPECT_EQ(coin.ColMax, 2);
  EXPECT_EQ(coin.LigMin, 4);
  EXPECT_EQ(coin.LigMax, 6);
}

TEST(Regles, Legality) {
  Plateau depart;
  struct Cas {
    TCoup coup;
    uint8_t couleur;
    bool legal;
    const char* pourquoi;
  } cas[] = {
      {Coup(0, 0, 1, 1), 1, true, "copy A1->B2"},
      {Coup(0, 0, 2, 0), 1, true, "jump by (2, 0)"},
      {Coup(0, 0, 1, 2), 1, true, "jump by (1, 2)"},
      {Coup(0, 0, 2, 2), 1, true, "jump by (2, 2)"},
      {Coup(0, 0, 3, 0), 1, false, "distance 3 on the columns"},
      {Coup(0, 0, 0, 3), 1, false, "distance 3 on the rows"},
      {Coup(1, 1, 2, 2), 1, false, "from an empty square"},
      {Coup(0, 6, 1, 5), 1, false, "from an enemy square"},
      {Coup(0, 6, 1, 5), 2, true, "the enemy's own move"},
      {Coup(0, 0, 0, 0), 1, false, "onto its own square"},
      {Coup(6, 4, 6, 6), 2, false, "onto an occupied square (and from empty)"},
      {Coup(7, 0, 6, 1), 1, false, "source column above 6"},
      {Coup(0, 0, 1, 7), 1, false, "destination row above 6"},
      {Coup(0, 0, 255, 1), 1, false, "a byte of 255"},
      {Coup(0, 0, 1, 1), 2, false, "the wrong colour"},
  };
  // Legal only from a square of the mover's colour to an empty square on the board, at most 2 away
  // on each axis and not the square itself.
  for (const auto& c : cas) EXPECT_EQ(EstLegal(depart.p, c.coup, c.couleur), c.legal) << c.pourquoi;
  Plateau occupe({"x......", "o......", ".......", ".......", ".......", ".......", "......."});
  // On the start board no square within reach of a piece is occupied, so this board isolates an
  // occupied destination with a valid source.
  EXPECT_FALSE(EstLegal(occupe.p, Coup(0, 0, 0, 1), 1)) << "onto an occupied square";
}

TEST(Regles, CopyKeepsTheSourceJumpEmptiesIt) {
  struct Cas {
    TCoup coup;
    bool copie;
  } cas[] = {{Coup(0, 0, 1, 1), true},
             {Coup(0, 0, 0, 1), true},
             {Coup(0, 0, 2, 0), false},
             {Coup(0, 0, 1, 2), false},
             {Coup(0, 0, 2, 2), false}};
  for (const auto& c : cas) {
    Plateau p;
    // Any move at most 1 away on both axes is a copy; a distance of 2 on either axis makes it a
    // jump.
    EXPECT_EQ(EstCopie(c.coup), c.copie);
    AppliqueCoup(p.p, c.coup, 1);
    EXPECT_EQ(Case(p.p, 0, 0), c.copie ? 1 : 0);
    EXPECT_EQ(Case(p.p, TCoupColArr(c.coup), TCoupLigArr(c.coup)), 1);
    // A copy adds a piece (2 becomes 3) while a jump only moves one (still 2); no enemy piece lies
    // near A1 on the start board, so nothing is converted.
    EXPECT_EQ(Compte(p.p)[1], c.copie ? 3 : 2);
  }
}

TEST(Regles, ConversionAroundTheDestinationOnly) {
  Plateau avant({"o......",  //
                 "oo.....",  //
                 "..o....",  //
                 "....x..",  //
                 ".......",  //
                 ".......",  //
                 "......."});
  // A jump from D5 to B3: the pieces of column 0 lie outside the block and stay.
  TPlateau p;
  std::memcpy(p, avant.p, sizeof p);
  // Destination column 2, row 1, so the block is columns 1..3 and rows 0..2: the enemy pieces at
  // (1,1) and (2,2) turn to colour 1, and the source (4,3) empties because the move is a jump.
  AppliqueCoup(p, Coup(4, 3, 2, 1), 1);
  Plateau attendu({"o......",  //
                   "oxx....",  //
                   "..x....",  //
                   ".......",  //
                   ".......",  //
                   ".......",  //
                   "......."});
  EXPECT_EQ(std::memcmp(p, attendu.p, sizeof p), 0);
}

TEST(Regles, ConversionAtACornerIsClipped) {
  Plateau avant({".oo....",  //
                 "oo.....",  //
                 "x......",  //
                 ".......",  //
                 ".......",  //
                 ".......",  //
                 "......o"});
  // Column by column, and row by row within a column.
  const TConversions convertis = Conversions(avant.p, Coup(0, 2, 0, 0), 1);
  EXPECT_EQ(std::vector<TCase>(convertis.begin(), convertis.end()),
            (std::vector<TCase>{{0, 1}, {1, 0}, {1, 1}}));
  AppliqueCoup(avant.p, Coup(0, 2, 0, 0), 1);  // C1 -> A1, a jump
  Plateau attendu({"xxo....",                  //
                   "xx.....",                  //
                   ".......",                  //
                   ".......",                  //
                   ".......",                  //
                   ".......",                  //
                   "......o"});
  EXPECT_EQ(std::memcmp(avant.p, attendu.p, sizeof avant.p), 0);
}

TEST(Regles, PassRuleAndEndOfGame) {
  struct Cas {
    const char* nom;
    const char* lignes[7];
    uint8_t m;
    uint8_t trait;
    bool finie;
  } cas[] = {
      {"opponent walled in: the mover plays again",
       {"oxx....", "xxx....", "xxx....", ".......", ".......", ".......", "......."},
       1,
       1,
       false},
      {"opponent has moves",
       {"o......", ".......", ".......", "...x...", ".......", ".......", "......."},
       1,
       2,
       false},
      {"last enemy piece converted",
       {"xx.....", ".......", ".......", ".......", ".......", ".......", "......."},
       1,
       1,
       true},
      {"neither side can move",
       {"ooooooo", "ooooooo", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxo"},
       1,
       1,
       true},
  };
  for (const auto& c : cas) {
    Plateau p(c.lignes);
    // The turn goes to the opponent if it can move, otherwise the mover plays again; the game ends
    // when a side has no pieces left or neither side can move.
    const TSuite suite = ApresCoup(p.p, c.m);
    EXPECT_EQ(suite.Trait, c.trait) << c.nom;
    EXPECT_EQ(suite.Finie, c.finie) << c.nom;
    // Whatever is decided, the counts returned with it still cover all 49 squares.
    EXPECT_EQ(suite.NbPions[0] + suite.NbPions[1] + suite.NbPions[2], 49) << c.nom;
  }
}

TEST(Regles, WalledInSideCannotMove) {
  Plateau p({"o.xxxxx", "xxxxxxx", "xxxxxxx", "xxx....", ".......", ".......", "......."});
  EXPECT_TRUE(PeutJouer(p.p, 2));  // B... the empty A2 is next to A1
  Plateau mure({"oxxx...", "xxxx...", "xxxx...", "xxxx...", ".......", ".......", "......."});
  // Every square within 2 of A1 is filled, so colour 2 has no move, while colour 1 still reaches
  // the empty squares on the right.
  EXPECT_FALSE(PeutJouer(mure.p, 2));
  EXPECT_TRUE(PeutJouer(mure.p, 1));
}

TEST(Regles, TieGoesToSideTwo) {
  // The winner is decided on the counts of colour 1 and colour 2: 25 against 24 goes to 1, and a
  // tie goes to 2.
  EXPECT_EQ(Gagnant({0, 25, 24}), 1);
  EXPECT_EQ(Gagnant({1, 24, 24}), 2);
  EXPECT_EQ(Gagnant({0, 0, 5}), 2);
  EXPECT_EQ(Gagnant({0, 5, 0}), 1);
}
