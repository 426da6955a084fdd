#pragma once

#include <string>

#include "rapport/Sommaire.h"

// The summary for people at a terminal: what the run was, a match's head-to-head figures or a
// tournament's rating list and crosstable, then each player's losses, faults and times.
namespace BilanTexte {

std::string Texte(const TSommaire& s);

}  // namespace BilanTexte
