#pragma once

#include <array>
#include <cstdint>

#include "sdk/vorpex_joueur.h"

namespace Ferrox {

// Room for every legal move of one side: at most 24 sources around each square.
constexpr int MaxMoves = VORPEX_NB_CASES * 24;

// The best moves of the top ply in scan order: destination column, destination row, source
// column, source row. Every copy into a square has its own entry, so a square that several
// pieces reach equally well is proportionally more likely to be picked.
struct TTies {
  int TieCount = 0;
  std::array<TCoup, MaxMoves> Moves;
};

// Three plies for colour (1 or 2): its move, the reply, its next move. A move scores its
// gain less one more than the best score of the reply; the third ply scores its gain; a ply
// with no move scores -127. Returns the best score of the top ply and fills ties with every
// move that reaches it; with no legal move, returns -127 and no ties.
int Search(const std::uint8_t* board, std::uint8_t colour, TTies& ties);

}  // namespace Ferrox
