#pragma once

#include <string>

#include "BilanTournoi.h"

// The report of a tournament as one HTML page that stands alone, in the match report's style:
// the rating list with its intervals drawn, the crosstable as a coloured grid, the faults per
// player and the identity of the run. Made from the figures alone.
namespace RapportTournoi {

std::string Page(const TPalmaresTournoi& palmares, const TDeroulement& deroulement);

}  // namespace RapportTournoi
