#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/Enregistrement.h"
#include "rapport/Bilan.h"

// A whole match between two player libraries, or a tournament among many, as the command
// line asks for it. A match is the smallest tournament: one pairing, A against B, played by
// the same runner into the same kind of file.
namespace Match {

struct TConfiguration : TReglagesDuMatch {
  // The libraries' paths: A and B of a match; a tournament's players, before its folders'.
  std::vector<std::string> Joueurs;
  bool Tournoi = false;
  std::vector<std::string> Dossiers;  // a tournament's: every library in each
  std::string Auteurs;                // a tournament's roster (CSV); none when empty
  TFormat Format = TFormat::ToutesRondes;
  std::optional<TAncreDemandee> Ancre;  // a tournament's scale
  int Parties = 100;                    // of the match, or of each pairing; in whole pairs
  std::string FichierOuvertures;
  int Concurrence = 1;
  std::string Sortie;      // the JSONL file; none when empty
  std::string BilanJson;   // the summary as JSON; none when empty
  std::string Rapport;     // the HTML report; none when empty
  std::string Csv;         // a tournament's CSV files go to this folder; none when empty
  std::string Fiches;      // a tournament's sheets go to this folder; none when empty
  std::string Commande;    // the command line, as the report shows it
  bool Reprendre = false;  // go on with the games that Sortie lacks
  bool Silencieux = false;
  // How long the runner spins on a reply before it sleeps. A game's player plays on the
  // runner's processor, in a session of its own, which a spin does not yield to: none.
  std::chrono::nanoseconds AttenteActive{0};
};

// The exit codes: 1 a file that cannot be read or written or is not what it should be (the
// openings, the match file), 2 a command line that makes no match, 3 a player that cannot
// play (in a tournament: fewer than two that can).
constexpr int kFini = 0, kMauvaisFichier = 1, kMauvaiseCommande = 2, kJoueurInutilisable = 3,
              kInterrompu = 130;

// Plays the match or the tournament: progress on standard error, the summary on standard
// output. A stop of the run (SIGINT, SIGTERM, SIGHUP) writes nothing for the games under way:
// --reprendre plays them again.
int Joue(const TConfiguration& config);

}  // namespace Match
