#pragma once

#include <atomic>
#include <cstdint>

#include "hote/Hote.h"
#include "regles/Partie.h"
#include "regles/Pendule.h"

// One side's turn in a game of the arena, as the game loop takes it: the move asked of the
// side's host under its clock, and the side's faults, its opponent's time included.
namespace Tour {

// The move of `hote` for that board and colour, within what its clock leaves it (`pendule`,
// which the move's time is then taken off). A move over its limit loses on time, timed by
// the runner's clock; so does the opponent, `autre`, when its stopped processes used the
// processor meanwhile, which was its opponent's to use.
Partie::TReponse Joue(THote& hote, const THote& autre, TPendule& pendule, const TPlateau& p,
                      std::uint8_t couleur, const std::atomic<bool>* abandon);

}  // namespace Tour
