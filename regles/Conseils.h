#pragma once

#include <string>

#include "regles/Partie.h"

namespace Partie {

// What the author of a player that lost a game by that fault should do, the same in the
// checker's verdict and on the player's sheet; `couleur` the side it played (1 or 2);
// `programme`: the player is a program, asked by lines, rather than a library. Empty for an
// end that is no fault.
std::string Conseil(TRaison raison, int couleur, bool programme = false);

}  // namespace Partie
