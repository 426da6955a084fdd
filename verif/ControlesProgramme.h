#pragma once

#include <string>
#include <vector>

#include "hote/Description.h"
#include "hote/Hote.h"
#include "verif/Rapport.h"

// The checks of a player that is a program, from its description and from what its host
// found when it started it and asked its name, as discovery and a side's choice do.
namespace Verif {

// The description's: what it runs, from where, and what the sandbox shows the program.
TConstat ConstatDescription(const Description::TDescription& description);
// Its start and its handshake, then its name, as the host judged them.
std::vector<TConstat> ConstatsDemarrage(const THote::TJugement& jugement);

}  // namespace Verif
