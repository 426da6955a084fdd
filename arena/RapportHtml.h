#pragma once

#include <string>
#include <vector>

#include "Bilan.h"
#include "Enregistrement.h"

// The report of a match as one HTML page that stands alone: its style and its plots (inline
// SVG) are in it, it runs no script and fetches nothing. It reads well in a browser's light
// theme and on paper. Made from the data alone: the caller reads and writes the files.
namespace RapportHtml {

// What the summary does not hold.
struct TContexte {
  std::string Date;      // when the report was made, as people read it
  std::string Commande;  // the command line that made it
  // For a merge: each file merged, with what its header says of it.
  std::vector<std::string> Fichiers;
  // What the reader must know before the figures: an interrupted run, missing games…
  std::vector<std::string> Remarques;
  // The match file that the run wrote, for the commands that replay its games; empty: none.
  std::string FichierMatch;
};

std::string Page(const TBilan& bilan, const TIdentite& identite, const TContexte& contexte);

}  // namespace RapportHtml
