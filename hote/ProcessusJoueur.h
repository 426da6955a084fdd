#pragma once

#include <string>

#include "hote/Protocole.h"

// The work of a game's process, the only one that runs the library: it does what its page
// asks (Protocole.h), one request after the other, until it is killed. It judges nothing and
// measures nothing: the runner does, from outside.
namespace ProcessusJoueur {

// Serves the requests of the page for the library at `chemin`. Never returns.
[[noreturn]] void Sers(Protocole::TZone& zone, const std::string& chemin);

}  // namespace ProcessusJoueur
