// The search's cases that matter, checked on the player's search and on the plain oracle
// alike, since the oracle is what the player's identity is measured against.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "refplayer/Search.h"
#include "refplayer/oracle/Oracle.h"
#include "regles/Regles.h"

namespace {

struct Resultat {
  int Score;
  std::vector<TCoup> Ties;
};

// The static oracle is reused across calls, so its tie array is copied up to TieCount right after
// the search, before the next call overwrites it.
Resultat ParOracle(const TPlateau& board, std::uint8_t colour) {
  static Oracle oracle;
  const int score = oracle.Search(board, colour);
  return {score, {oracle.Ties, oracle.Ties + oracle.TieCount}};
}

// Only the first TieCount entries of Moves belong to this search; the rest may hold an earlier
// search's moves.
Resultat ParFerrox(const TPlateau& board, std::uint8_t colour) {
  static Ferrox::TTies ties;
  const int score = Ferrox::Search(board, colour, ties);
  return {score, {ties.Moves.begin(), ties.Moves.begin() + ties.TieCount}};
}

// Nom both names the instantiation and is what gtest prints for the parameter through operator<<.
struct Recherche {
  const char* Nom;
  Resultat (*Cherche)(const TPlateau&, std::uint8_t);
  friend std::ostream& operator<<(std::ostream& os, const Recherche& r) { return os << r.Nom; }
};

// Seven rows A..G, each character a column 1..7: '.' empty, 'x' colour 1, 'o' colour 2.
struct Plateau {
  TPlateau p{};
  // Needs seven strings of at least seven characters: lignes[l][c] is row l, column c, and any
  // character but 'x' or 'o' leaves the cell empty.
  explicit Plateau(const std::vector<std::string>& lignes) {
    for (int l = 0; l < 7; ++l) {
      for (int c = 0; c < 7; ++c) {
        const char ch = lignes[l][c];
        Regles::Case(p, c, l) = ch == 'x' ? 1 : ch == 'o' ? 2 : 0;
      }
    }
  }
};

// (column, row) of the source, then of the destination.
TCoup Coup(int cd, int ld, int ca, int la) {
  // TCoupFait takes the source column and row, then the destination column and row, in that order.
  return TCoupFait(static_cast<std::uint8_t>(cd), static_cast<std::uint8_t>(ld),
                   static_cast<std::uint8_t>(ca), static_cast<std::uint8_t>(la));
}

// Moves are compared as text so that a mismatch shows coordinates. The longest entry,
// "(6,6)->(6,6) ", needs 14 bytes with its terminator, well inside 24.
std::string Texte(const std::vector<TCoup>& coups) {
  std::string t;
  for (TCoup c : coups) {
    char coup[24];
    std::snprintf(coup, sizeof coup, "(%d,%d)->(%d,%d) ", TCoupColDep(c), TCoupLigDep(c),
                  TCoupColArr(c), TCoupLigArr(c));
    t += coup;
  }
  return t;
}

// Score is checked only when Ties is not empty.
struct Cas {
  const char* Nom;
  std::vector<std::string> Lignes;
  std::uint8_t Couleur;
  int Score;
  std::vector<TCoup> Ties;
};

// Every expected tie list is ordered by destination index column*7+row, then by source index, the
// order that the copy test's loops build. In the first case the destinations (0,1), (1,0), (1,1),
// (5,5), (5,6), (6,5) have indices 1, 7, 8, 40, 41, 47.
const Cas Tableau[] = {
    {"colour 1 at the start: the three copies of each piece",
     {"x.....o", ".......", ".......", ".......", ".......", ".......", "o.....x"},
     1,
     1,
     {Coup(0, 0, 0, 1), Coup(0, 0, 1, 0), Coup(0, 0, 1, 1), Coup(6, 6, 5, 5), Coup(6, 6, 5, 6),
      Coup(6, 6, 6, 5)}},
    {"colour 2 at the start",
     {"x.....o", ".......", ".......", ".......", ".......", ".......", "o.....x"},
     2,
     1,
     {Coup(0, 6, 0, 5), Coup(0, 6, 1, 5), Coup(0, 6, 1, 6), Coup(6, 0, 5, 0), Coup(6, 0, 5, 1),
      Coup(6, 0, 6, 1)}},
    {"a single legal move, a jump that converts three",
     {".oooooo", "ooooooo", "ooxoooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo"},
     1,
     -126,
     {Coup(2, 2, 0, 0)}},
    {"a copy that converts nothing and walls the opponent in scores 1 + 126; its diagonal, "
     "same-row and same-column sources each count",
     {"oxx....", "xxx....", "xx.....", ".......", ".......", ".......", "......."},
     1,
     127,
     {Coup(1, 1, 2, 2), Coup(1, 2, 2, 2), Coup(2, 1, 2, 2)}},
    {"converting one more and walling the opponent in scores 2 + 126, above every 8-bit score",
     {"oxx....", "xxx....", "xx.....", "...o...", ".......", ".......", "......."},
     1,
     128,
     {Coup(1, 1, 2, 2), Coup(1, 2, 2, 2), Coup(2, 1, 2, 2)}},
    {"every move scores below -127: the ties are the moves at the maximum",
     {"xoo.oox", "ooooooo", "oooooox", "xoooooo", "oxoooxx", "oxooxoo", "oooooo."},
     1,
     -128,
     {Coup(4, 5, 6, 6), Coup(6, 4, 6, 6)}},
    {"no legal move: no ties",
     {"ooooooo", "ooooooo", "ooxoooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo"},
     1,
     -127,
     {}},
};

// Parameterised so that the player's search and the oracle answer the very same cases.
class SearchTest : public testing::TestWithParam<Recherche> {};

TEST_P(SearchTest, TiesInScanOrder) {
  for (const Cas& cas : Tableau) {
    // All cases run inside one test, so the trace names the case that failed.
    SCOPED_TRACE(cas.Nom);
    const Resultat r = GetParam().Cherche(Plateau(cas.Lignes).p, cas.Couleur);
    EXPECT_EQ(Texte(r.Ties), Texte(cas.Ties));
    // With no legal move the score is not compared, only the empty tie list.
    if (!cas.Ties.empty()) {
      EXPECT_EQ(r.Score, cas.Score);
    }
  }
}

// With no opponent on the board every copy scores 1 + 126 and every jump 126: far more than
// a hundred moves tie, and all of them count.
TEST_P(SearchTest, EveryCopyTiesWhenTheOpponentCannotMove) {
  // Columns 0, 2, 4 and 6 are full of colour 1 and columns 1, 3 and 5 are empty. Each of the 21
  // empty cells is copied to from 4 sources in the top and bottom rows and from 6 elsewhere, so
  // there are 3·(2·4+5·6) = 114 copies.
  const Plateau p({"x.x.x.x", "x.x.x.x", "x.x.x.x", "x.x.x.x", "x.x.x.x", "x.x.x.x", "x.x.x.x"});
  std::vector<TCoup> copies;
  for (int d = 0; d < VORPEX_NB_CASES; ++d) {
    for (int s = 0; s < VORPEX_NB_CASES; ++s) {
      // s/7 is the column and s%7 the row, matching the index column*7+row.
      const TCoup c = Coup(s / 7, s % 7, d / 7, d % 7);
      if (Regles::EstLegal(p.p, c, 1) && Regles::EstCopie(c)) copies.push_back(c);
    }
  }
  // Guards that the case really produces more than 101 ties before the searches are compared on
  // it.
  ASSERT_GT(copies.size(), 101u);
  const Resultat r = GetParam().Cherche(p.p, 1);
  EXPECT_EQ(r.Score, 127);
  EXPECT_EQ(Texte(r.Ties), Texte(copies));
}

// The name generator appends Nom, so a test reads Search/SearchTest.TiesInScanOrder/Ferrox or
// …/Oracle.
INSTANTIATE_TEST_SUITE_P(Search, SearchTest,
                         testing::Values(Recherche{"Ferrox", &ParFerrox},
                                         Recherche{"Oracle", &ParOracle}),
                         [](const testing::TestParamInfo<Recherche>& info) {
                           return info.param.Nom;
                         });

}  // namespace
