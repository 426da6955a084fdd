#pragma once

#include <string>
#include <vector>

#include "journal/Enregistrement.h"

// What a resumed run finds changed since its file began: a tournament whose libraries were
// resubmitted replays only the games of those players, each other game kept as it is; any
// other change makes it another run, which is refused with what changed, in words.
namespace Reprise {

struct TChangements {
  std::vector<int> Remplaces;  // the players, by index, whose library's content changed
  std::string Refus;           // why the file cannot be resumed, in French; empty when it can
};

// `lue` is the file's, `ici` the run's; `chemin` names the file in the refusal.
TChangements Compare(const TIdentite& lue, const TIdentite& ici, const std::string& chemin);

// Whether a game involves one of these players.
bool Touche(const TPartieJouee& partie, const std::vector<int>& joueurs);

}  // namespace Reprise
