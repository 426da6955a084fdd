#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rapport/Bilan.h"

// The merge of a match's files, shards as a batch system leaves them: the games of all of
// them in the order of their numbers, counted by the same summary as a single run, so that
// the shards of a match give exactly the unsharded run's figures and file.
namespace Fusion {

struct TConfiguration {
  std::vector<std::string> Fichiers;
  std::string Sortie;     // the merged JSONL file; none when empty
  std::string BilanJson;  // the summary as JSON; none when empty
  std::string Rapport;    // the HTML report; none when empty
  std::string Csv;        // a tournament's CSV files go to this folder; none when empty
  std::string Fiches;     // a tournament's sheets go to this folder; none when empty
  std::string Commande;   // the command line, as the report shows it
  bool Partiel = false;   // games may be missing: the result says it is partial
  bool Silencieux = false;
  std::optional<TAncreDemandee> Ancre;  // a tournament's scale
  std::string Auteurs;                  // a tournament's roster, over the files' own
};

// Checks that the files belong to one match, hold each game once, are whole and replay right
// under the rules, and that no game is missing unless Partiel, then writes what is asked for,
// or nothing. Exit code 0, or 1 with the reason on standard error.
int Fusionne(const TConfiguration& config);

}  // namespace Fusion
