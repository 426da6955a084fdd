#pragma once

#include <vector>

#include "Examen.h"
#include "Rapport.h"

// The checks of a library as the game's discovery and a side's choice see it, from what the
// examination found.
namespace Verif {

// `nomSurFond`: a second reading of the name over another background, so that a write past
// the counted name shows whatever byte it writes; null when the name was not read.
std::vector<TConstat> ConstatsNatifs(const Examen::TExamen& examen,
                                     const Examen::TNomEcrit* nomSurFond);

// The name as a person reads it: decoded from Windows-1252, control characters as \xNN.
std::string NomLisible(const std::string& octets);

}  // namespace Verif
