#pragma once

#include <cstdint>
#include <functional>

#include "hote/Hote.h"
#include "regles/Ouvertures.h"
#include "regles/Regles.h"
#include "regles/Resultat.h"

// One game between two players from a position, under the game's rules: the pass rule,
// the end, and the winner rule (a tie goes to side 2). The runner is the only judge: a
// player that fails in any way loses the game.
namespace Partie {

// What a side answers for a board and the colour to move.
using TJoueur = std::function<THote::TCoupRecu(const TPlateau&, std::uint8_t couleur)>;

// Plays from the position until the game ends, a player fails, or the game reaches
// `coupsMax` plies counted from the start position.
TResultat Joue(const Ouvertures::TPosition& depart, const TJoueur& cote1, const TJoueur& cote2,
               int coupsMax);

}  // namespace Partie
