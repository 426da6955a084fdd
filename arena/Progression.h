#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/Avancement.h"
#include "stats/Stats.h"

// A message for the person who runs the program, on standard error after the command's name.
void Dit(const std::string& message, const char* commande = "vorpex-arene");

// Where a match stands, for the person who waits for it, shown as TAvancement shows a line.
class TProgression {
 public:
  struct TEtat {
    std::int64_t Faites = 0, Total = 0;         // games recorded, of the match
    std::int64_t JoueesIci = 0, AJouerIci = 0;  // the same for this run alone
    double Secondes = 0;                        // since this run started
    Stats::TTrinome Trinome;
  };

  // `sortie` is standard error; nothing is shown when `silencieux`.
  TProgression(std::FILE* sortie, bool terminal, bool silencieux);

  // Shows the state if the last showing is old enough.
  void Montre(const TEtat& etat);
  // Leaves the terminal's line clean for what follows.
  // Leaves the terminal's line clean; a log ends on `etat`, when given.
  void Termine(const std::optional<TEtat>& etat = std::nullopt);

  static std::string Ligne(const TEtat& etat);

 private:
  TAvancement FAvancement;
};
