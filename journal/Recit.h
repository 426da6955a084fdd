#pragma once

#include <string>

#include "journal/Enregistrement.h"
#include "journal/Rejeu.h"

// How a recorded game ended, told in French for the people who watch it again: who won, why
// in words, and what the file says of the failure.
namespace Recit {

// "Ferrox (A, côté 1)": a tournament's player as its lists call it.
std::string Joueur(const TIdentite& identite, const TPartieJouee& partie, int cote);

// One sentence per line: the winner; the reason, with the illegal move and what breaks the
// rules in it; the file's detail of a failure; how many plies were played.
std::string Fin(const TIdentite& identite, const TPartieJouee& partie, const Rejeu::TRejeu& rejeu);

}  // namespace Recit
