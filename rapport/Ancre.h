#pragma once

#include <optional>
#include <string>

#include "journal/Enregistrement.h"
#include "rapport/Bilan.h"

// Where a tournament's scale is fixed, as the command line names it: a player's file, its
// name, or the name the lists give it.
struct TAncreDemandee {
  std::string Joueur;
  double Elo = 0;
};

// The summary of the run that the identity names, its scale fixed where the anchor says;
// nothing, with the reason, when the anchor names no player of it, or several, or the run is
// a match.
std::optional<TBilan> NouveauBilan(const TIdentite& identite,
                                   const std::optional<TAncreDemandee>& ancre, std::string& erreur);
