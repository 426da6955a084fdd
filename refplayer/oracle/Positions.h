#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "sdk/vorpex_joueur.h"

// Boards for the player's tests and benchmark, drawn from a seeded generator so that every
// run sees the same ones.
namespace Positions {

// `pieces` squares taken at random, each colour 1 with probability part1 (0..100) percent.
void Aleatoire(std::mt19937& rng, int pieces, int part1, TPlateau& board);

// A game from the start position, each side playing a random legal move, with the pass
// rule. Calls visit for every position, the final one included, with the side to move.
void Partie(std::mt19937& rng,
            const std::function<void(const TPlateau&, std::uint8_t trait, int coup)>& visit);

}  // namespace Positions
