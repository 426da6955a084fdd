#pragma once

#include <cstdint>

#include "sdk/vorpex_joueur.h"

namespace Ferrox {

// The answer to a call outside the host's guarantees (no colour 1 or 2 in the low byte, or
// no legal move): never a legal move, so the host rejects it.
constexpr TCoup NoChoice = 0xFFFFFFFF;

// What the player keeps between calls: its last choice and the seed of its generator.
struct TEtat {
  TCoup ChosenMove = 0;
  std::uint32_t RandomSeed = 0;
};

// 0 to n - 1 (0 when n is 0); advances the seed.
std::uint32_t RandomBelow(std::uint32_t& RandomSeed, std::uint32_t n);

// Searches for the low byte of colour and picks one of the best moves at random. The seed
// advances once per call that has a move to return, and only then.
TCoup ComputeMove(TEtat& etat, const std::uint8_t* board, std::uint32_t colour);

}  // namespace Ferrox
