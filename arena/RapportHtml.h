#pragma once

#include <string>

#include "Bilan.h"
#include "Enregistrement.h"

// The report of a match as one HTML page that stands alone: its style and its plots (inline
// SVG) are in it, it runs no script and fetches nothing. It reads well in a browser's light
// theme, on a phone and on paper, in French typography. Made from the data alone: the caller
// reads and writes the files.
namespace RapportHtml {

std::string Page(const TBilan& bilan, const TIdentite& identite, const TDeroulement& deroulement);

}  // namespace RapportHtml
