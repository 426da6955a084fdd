#pragma once

#include <string>
#include <vector>

#include "hote/Hote.h"
#include "journal/Enregistrement.h"

// The players of a tournament as the command line gives them: library paths, and every
// library of some folders. Each is judged by the host as the game judges it; a refused one is
// said with its reason and left out, and a content submitted under several files plays once,
// under its first file, the others named with it.
namespace Engagement {

struct TEngagement {
  TTournoi Tournoi;                  // the players that play, told apart by their files
  std::vector<std::string> Chemins;  // their paths, in the same order
  std::string Erreur;                // a folder that cannot be read; empty when all went well
};

// Says on standard error, one line each, what it leaves out and why.
TEngagement Engage(const std::vector<std::string>& chemins,
                   const std::vector<std::string>& dossiers, const THote::TReglages& reglages);

}  // namespace Engagement
