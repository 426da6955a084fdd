#pragma once

#include <chrono>
#include <cstdio>
#include <string>

// How a long run shows that it is alive, for the person who waits for it: on a terminal one
// line rewritten in place a few times a second, elsewhere (a log, a batch job's output) a
// plain line every few seconds, each after the program's name.
class TAvancement {
 public:
  // `sortie` is standard error, `programme` the prefix of the plain lines ("vorpex-arene");
  // nothing is shown when `silencieux`.
  TAvancement(std::FILE* sortie, std::string programme, bool terminal, bool silencieux);

  // Whether a showing is due now; when it is, the caller makes its line and shows it.
  bool Due() const;
  void Montre(const std::string& ligne);
  // Leaves the terminal's line clean for what follows; elsewhere shows `derniere`, when
  // given, so that a log ends on where the run got to.
  void Termine(const std::string& derniere = {});

 private:
  std::FILE* FSortie;
  std::string FProgramme;
  bool FTerminal, FSilencieux;
  bool FMontree = false;
  std::chrono::steady_clock::time_point FDerniere = std::chrono::steady_clock::now();
};
