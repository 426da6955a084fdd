/*
 * Checks the colour, runs Search for the tied best moves and picks one of them with a generator
 * whose seed lives in TEtat from call to call.
 */
#include "refplayer/Player.h"

#include "refplayer/Search.h"

namespace Ferrox {

std::uint32_t RandomBelow(std::uint32_t& RandomSeed, std::uint32_t n) {
  RandomSeed = RandomSeed * 134775813u + 1u;
  // The high 32 bits of seed times n lie in 0..n-1, and n of 0 gives 0.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandomSeed) * n) >> 32);
}

TCoup ComputeMove(TEtat& etat, const std::uint8_t* board, std::uint32_t colour) {
  const std::uint8_t c = colour & 0xFF;
  if (c != VORPEX_JOUEUR1 && c != VORPEX_JOUEUR2) return NoChoice;
  TTies ties;
  Search(board, c, ties);
  if (ties.TieCount == 0) return NoChoice;
  etat.ChosenMove =
      ties.Moves[RandomBelow(etat.RandomSeed, static_cast<std::uint32_t>(ties.TieCount))];
  return etat.ChosenMove;
}

}  // namespace Ferrox
