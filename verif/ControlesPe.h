#pragma once

#include <string>
#include <vector>

#include "verif/PeFile.h"
#include "verif/Rapport.h"

// The checks of a 32-bit Windows DLL read from disk, without running any of it: what the
// system's loader and the game's binding by name will make of it.
namespace Verif {

std::vector<TConstat> ConstatsPe(const PeFile& dll);

// Why a DLL the library imports is missing from a plain Windows, or empty when every
// Windows has it or it is none of the compilers' runtimes.
std::string RuntimeAbsent(const std::string& dll);
// Every Windows has it.
bool DllDuSysteme(const std::string& dll);

}  // namespace Verif
