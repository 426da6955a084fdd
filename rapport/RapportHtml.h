#pragma once

#include <string>

#include "rapport/Sommaire.h"

// The report of a run as one HTML page that stands alone: its style and its plots (inline
// SVG) are in it, it runs no script and fetches nothing. It reads well in a browser's light
// theme, on a phone and on paper, in French typography. A match's shows A's figures against
// B and their course, a tournament's its rating list and crosstable; both, each player's
// losses, faults and times, and what the run was. Made from the data alone: the caller reads
// and writes the files.
namespace RapportHtml {

std::string Page(const TSommaire& sommaire);

// The pages' style.
extern const char* const kStyle;

}  // namespace RapportHtml
