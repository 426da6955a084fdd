// The player's search against the plain oracle: the same move, the same ties and the same
// seed after every call of a long sequence, over boards of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "refplayer/Player.h"
#include "refplayer/Search.h"
#include "refplayer/oracle/Oracle.h"
#include "refplayer/oracle/Positions.h"

namespace {

std::string Dessin(const TPlateau& board) {
  std::string t;
  for (int l = 0; l < 7; ++l) {
    for (int c = 0; c < 7; ++c) t += ".xo"[board[c * 7 + l]];
    t += '\n';
  }
  return t;
}

// An oracle and a player, each with its own seed, called with the same sequence.
class Paire {
 public:
  testing::AssertionResult Verifie(const TPlateau& board, std::uint32_t colour) {
    ++FAppels;
    const TCoup attendu = FOracle.ComputeMove(board, colour);
    const TCoup obtenu = Ferrox::ComputeMove(FEtat, board, colour);
    const std::uint8_t c = colour & 0xFF;
    if (c == 1 || c == 2) Ferrox::Search(board, c, FTies);
    const bool memesTies =
        (c != 1 && c != 2) ||
        (FOracle.TieCount == FTies.TieCount &&
         std::equal(FOracle.Ties, FOracle.Ties + FOracle.TieCount, FTies.Moves.begin()));
    if (attendu == obtenu && FOracle.RandomSeed == FEtat.RandomSeed && memesTies) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "call " << FAppels << ", colour " << colour << "\n"
           << Dessin(board) << "oracle " << std::hex << attendu << " (" << std::dec
           << FOracle.TieCount << " ties, seed " << FOracle.RandomSeed << "), player " << std::hex
           << obtenu << " (" << std::dec << FTies.TieCount << " ties, seed " << FEtat.RandomSeed
           << ")";
  }

 private:
  Oracle FOracle;
  Ferrox::TEtat FEtat;
  Ferrox::TTies FTies;
  int FAppels = 0;
};

// The default run sees the same boards every time; --gtest_shuffle with --gtest_repeat or a
// --gtest_random_seed draws new ones.
std::mt19937 Generateur(std::uint32_t sel) {
  return std::mt19937(
      sel + 7919u * static_cast<std::uint32_t>(testing::UnitTest::GetInstance()->random_seed()));
}

// The plain search costs milliseconds in the middle of a game and microseconds near its
// ends, so each game gives its first two positions, its last ten for both colours, and every
// other game one position in between.
TEST(Identity, RandomGames) {
  std::mt19937 rng = Generateur(1);
  Paire paire;
  struct Position {
    TPlateau Board;
    std::uint8_t Trait;
  };
  std::vector<Position> partie;
  for (int jeu = 0; jeu < 300; ++jeu) {
    partie.clear();
    Positions::Partie(rng, [&](const TPlateau& b, std::uint8_t trait, int) {
      partie.push_back({});
      std::copy(std::begin(b), std::end(b), partie.back().Board);
      partie.back().Trait = trait;
    });
    const int n = static_cast<int>(partie.size());
    const int milieu = jeu % 2 ? 2 + static_cast<int>(rng() % std::max(1, n - 12)) : -1;
    for (int i = 0; i < n; ++i) {
      const Position& p = partie[i];
      if (i >= 2 && i < n - 10 && i != milieu) continue;
      ASSERT_TRUE(paire.Verifie(p.Board, p.Trait));
      if (i >= n - 10) {
        ASSERT_TRUE(paire.Verifie(p.Board, 3 - p.Trait));
      }
    }
  }
}

// Every number of pieces, every mix of the two colours; again fewer of the costly middle.
TEST(Identity, RandomBoards) {
  std::mt19937 rng = Generateur(2);
  Paire paire;
  TPlateau board;
  for (int pieces = 0; pieces <= VORPEX_NB_CASES; ++pieces) {
    const int extremes = std::min(pieces, VORPEX_NB_CASES - pieces);
    const int tirages = pieces == 0 ? 1 : extremes <= 2 ? 500 : extremes <= 5 ? 150 : 8;
    for (int k = 0; k < tirages; ++k) {
      Positions::Aleatoire(rng, pieces, static_cast<int>(rng() % 101), board);
      ASSERT_TRUE(paire.Verifie(board, 1 + k % 2));
    }
  }
}

}  // namespace
