#pragma once

#include <string>

#include "Enregistrement.h"

// A recorded game checked against the rules before its result is believed: its opening (the
// one the seed draws for its pair, when the match draws them) and its moves are replayed from
// the start position, and the end they reach must be the one the line gives — its reason,
// winner, fault, pieces and number of plies, and a thinking time for every move each side made.
// Pure: it needs only the game and its match.

// Empty when the game holds together; otherwise what does not, in French.
std::string Recoupe(const TPartieJouee& partie, const TIdentite& identite);
