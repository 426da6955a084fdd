/*
 * Searches three plies by brute force on copied 7x7 boards indexed column * 7 + row. Search
 * recurses with Depth marking the ply, and calls PlayMove on a scratch copy for each move to get
 * that move's gain. At the top ply it keeps every move equal to the best in Ties. When the
 * outermost call returns, RandomBelow draws one tie with the seed held in the object, by the same
 * rule as the fast player. ComputeMove resets Depth so that the first Search is seen as the top
 * ply.
 */
#include "refplayer/oracle/Oracle.h"

#include <cstring>

namespace {

std::int8_t Maxi(std::int8_t a, std::int8_t b) {
  return a > b ? a : b;
}
std::int8_t Mini(std::int8_t a, std::int8_t b) {
  return a < b ? a : b;
}
// Bas and Haut clamp a range around x to the board's 0..6; for example, Bas(1, 2) is 0 and Haut(5,
// 2) is 6.
std::int8_t Bas(int x, int d) {
  return Maxi(0, static_cast<std::int8_t>(x - d));
}
std::int8_t Haut(int x, int d) {
  return Mini(6, static_cast<std::int8_t>(x + d));
}

}  // namespace

TCoup Oracle::ComputeMove(const std::uint8_t* board, std::uint32_t colour) {
  const std::uint8_t c = colour & 0xFF;
  if (c != 1 && c != 2) return 0xFFFFFFFF;
  TPlateau b;
  std::memcpy(b, board, sizeof b);
  Depth = 0;
  Search(b, c);
  return ChosenMove;
}

// A source two squares away in any direction makes a jump, which empties the source and gains
// nothing for itself; a copy gains 1. Each neighbour of the destination holding 3 - colour is
// converted and adds 1.
int Oracle::PlayMove(TPlateau& board, int sc, int sr, int dc, int dr, std::uint8_t colour) {
  board[dc * 7 + dr] = colour;
  int gain = 1;
  if (sc - dc > 1 || dc - sc > 1 || sr - dr > 1 || dr - sr > 1) {
    board[sc * 7 + sr] = 0;
    gain = 0;
  }
  for (int c = Bas(dc, 1); c <= Haut(dc, 1); ++c) {
    for (int r = Bas(dr, 1); r <= Haut(dr, 1); ++r) {
      if (board[c * 7 + r] == 3 - colour) {
        board[c * 7 + r] = colour;
        ++gain;
      }
    }
  }
  return gain;
}

int Oracle::Search(const TPlateau& board, std::uint8_t colour) {
  ++Depth;
  const bool top = Depth == 1;
  int best = -127;
  if (top) TieCount = 0;
  TPlateau scratch;
  for (int dc = 0; dc < 7; ++dc) {
    for (int dr = 0; dr < 7; ++dr) {
      if (board[dc * 7 + dr] != 0) continue;
      bool cached = false;
      int cache = 0;
      for (int sc = Bas(dc, 2); sc <= Haut(dc, 2); ++sc) {
        for (int sr = Bas(dr, 2); sr <= Haut(dr, 2); ++sr) {
          if (board[sc * 7 + sr] != colour) continue;
          // All copies into one destination leave the same board, so the first diagonal copy's
          // score is cached and reused by the later diagonal ones. Orthogonal copies are scored
          // again, to the same value.
          const bool diagonal = (sc - dc == 1 || dc - sc == 1) && (sr - dr == 1 || dr - sr == 1);
          int score;
          if (diagonal && cached) {
            score = cache;
          } else {
            std::memcpy(scratch, board, sizeof scratch);
            score = PlayMove(scratch, sc, sr, dc, dr, colour);
            // Below depth 3 the score is the gain less one more than the opponent's best; for
            // example, gain 3 against a best reply of 2 scores 0.
            if (Depth < 3) score -= Search(scratch, static_cast<std::uint8_t>(3 - colour)) + 1;
            if (diagonal) {
              cached = true;
              cache = score;
            }
          }
          const TCoup move =
              TCoupFait(static_cast<std::uint8_t>(sc), static_cast<std::uint8_t>(sr),
                        static_cast<std::uint8_t>(dc), static_cast<std::uint8_t>(dr));
          // The top ply's first move sets its best whatever its score, so that the ties are
          // the moves equal to the maximum even when that lies below -127.
          if (score > best || (top && TieCount == 0)) {
            best = score;
            if (top) {
              Ties[0] = move;
              TieCount = 1;
            }
          } else if (score == best && top) {
            Ties[TieCount++] = move;
          }
        }
      }
    }
  }
  --Depth;
  // Only the outermost call draws, and the seed advances only when there is a tie to pick from.
  if (Depth == 0) ChosenMove = TieCount > 0 ? Ties[RandomBelow(TieCount)] : 0xFFFFFFFF;
  return best;
}

std::uint32_t Oracle::RandomBelow(std::uint32_t n) {
  RandomSeed = RandomSeed * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandomSeed) * n) >> 32);
}
