#pragma once

#include <string>

#include "rapport/Sommaire.h"

// The sheets of a tournament's players (--fiches D): D/<file>.html and D/<file>.txt for each,
// and D/index.html that leads to them, made from the summary and from the match file, whose
// games lost by a fault are replayed under the rules for the board each was lost on.
namespace Fiches {

// False when the match file cannot be read or a sheet cannot be written, said on standard
// error.
bool Ecrit(const TSommaire& s, const std::string& fichierMatch, const std::string& dossier);

}  // namespace Fiches
