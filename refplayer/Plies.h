#pragma once

#include "refplayer/Bitboard.h"

// The two plies below the top, on sets of squares: `mover` is the side to move, `other` its
// opponent, `empty` the free squares (anything else blocks).
namespace Ferrox {

// A ply whose side has no move.
constexpr int NoMove = -127;
// Gains run from 0 (a jump that converts nothing) to 8.
constexpr int MaxGain = 8;
// The least a reply can score when its side has a move: gain 0, best next move 8.
constexpr int LeastReply = -1 - MaxGain;

// The third ply: the best gain of the mover, which depends on the board alone. Exact when
// below `enough`, otherwise some value at least `enough`.
int LastPly(Bitboard mover, Bitboard other, Bitboard empty, int enough);

// The second ply: the best of the mover's gains less one more than the third ply after
// them. Exact when at most `beta`, otherwise some value above `beta`.
int BestReply(Bitboard mover, Bitboard other, Bitboard empty, int beta);

}  // namespace Ferrox
