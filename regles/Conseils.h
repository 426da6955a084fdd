#pragma once

#include <string>

#include "regles/Partie.h"

namespace Partie {

// What the author of a player that lost a game by that fault should do, the same in the
// checker's verdict and on the player's sheet; `couleur` the side it played (1 or 2). Empty
// for an end that is no fault.
std::string Conseil(TRaison raison, int couleur);

}  // namespace Partie
