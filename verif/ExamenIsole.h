#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "Rapport.h"

// The examination of a native library in a child process, so that a library that crashes
// or hangs while it is loaded, asked its size or its name, or unloaded, costs only that
// process and is reported as the fault of that very call.
namespace Verif {

// The option that makes the checker's own executable the child.
inline constexpr const char* OptionEnfant = "--examen-enfant";

// In the child: loads the library, judges it, releases it; tells each call before making
// it, then each finding, in lines the parent reads on `sortie`. Returns the exit code.
int ExamenEnfant(const std::string& chemin, std::ostream& sortie);

// In the parent: runs `programme` (the checker itself) as the child on that library, each
// call into it limited to `tempsMax`, and returns the findings.
std::vector<TConstat> ExamenIsole(const std::string& programme, const std::string& chemin,
                                  std::chrono::milliseconds tempsMax);

}  // namespace Verif
