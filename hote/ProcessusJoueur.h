#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "hote/Protocole.h"

// The work of a host's child, the only process that runs the library: it judges it and then
// plays, or loads it as a spare, waits for its game and then plays, until it is killed. It talks to
// the runner through its page (Protocole.h); while it judges, through its lines as well.
namespace ProcessusJoueur {

struct TReglages {
  std::string Chemin;                      // the library
  std::chrono::nanoseconds AttenteActive;  // how long it watches its page before it sleeps
  std::vector<int> Processeurs;            // where it plays; empty: where it is
};

// Judges the library, announcing each call on the descriptor of the child's lines and ending
// with the verdict; then plays with `cle`. Never returns.
[[noreturn]] void JugeEtJoue(Protocole::TZone& zone, const TReglages& reglages, std::uint64_t cle);
// Examines the libraries one after the other as the game's discovery does alone (each
// loaded, asked its size and its name, released), announcing each call and writing each
// verdict, and ends. Never returns.
[[noreturn]] void Examine(Protocole::TZone& zone, TReglages reglages,
                          const std::vector<std::string>& chemins);
// Loads the library at once, before its game; then waits, where it will play, for the
// runner's fresh load on the page, answers how the load went, and plays. Never returns.
[[noreturn]] void ChargeEtJoue(Protocole::TZone& zone, const TReglages& reglages);

}  // namespace ProcessusJoueur
