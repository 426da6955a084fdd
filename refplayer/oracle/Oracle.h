#pragma once

#include <cstdint>

#include "sdk/vorpex_joueur.h"

// The move search written plainly, one board copy per move and ply, kept as the reference
// that the player's fast search must match move for move.
class Oracle {
 public:
  // Room for every legal move of one side: at most 24 sources around each square.
  static constexpr int MaxTies = VORPEX_NB_CASES * 24;

  std::uint8_t Depth = 0;
  TCoup ChosenMove = 0;
  std::uint32_t RandomSeed = 0;
  TCoup Ties[MaxTies] = {};
  int TieCount = 0;

  TCoup ComputeMove(const std::uint8_t* board, std::uint32_t colour);
  int Search(const TPlateau& board, std::uint8_t colour);
  static int PlayMove(TPlateau& board, int sc, int sr, int dc, int dr, std::uint8_t colour);
  std::uint32_t RandomBelow(std::uint32_t n);
};
