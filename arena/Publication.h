#pragma once

#include <string>

#include "journal/Enregistrement.h"
#include "rapport/Bilan.h"

// What a run and a merge end with, made the same way for both: the summary on standard
// output, then the summary as JSON, the report, and a tournament's CSV files, each when a
// place is given for it. Each file is replaced whole (Remplace).
struct TPublication {
  std::string BilanJson, Rapport;  // paths; empty: not asked for
  std::string Csv;                 // a folder for classement.csv and tableau-croise.csv
  std::string Fiches;              // a folder for the players' sheets
  TDeroulement Deroulement;        // its date is set here
};

// False when a file could not be written, which is said on standard error.
bool Publie(const TBilan& bilan, const TIdentite& identite, TPublication publication);

// The report alone, of a run still going, for a page left open in a browser or projected:
// replaced whole, and fetched again by the browser every `d.EnCours` seconds.
bool PublieEnCours(const TBilan& bilan, const TIdentite& identite, const std::string& rapport,
                   TDeroulement d);
