#pragma once

#include <string>

#include "journal/Enregistrement.h"
#include "rapport/Bilan.h"

// What a run and a merge end with, made the same way for both: the summary on standard
// output, then the summary as JSON and the report, each when a file is given for it.
struct TPublication {
  std::string BilanJson, Rapport;  // paths; empty: not asked for
  TDeroulement Deroulement;        // its date is set here
};

// False when a file could not be written, which is said on standard error.
bool Publie(const TBilan& bilan, const TIdentite& identite, TPublication publication);
