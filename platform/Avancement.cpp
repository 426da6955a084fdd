/*
 * Throttles progress output. Due compares the time since the last Montre with 250 ms on a terminal
 * or 5 s elsewhere, the caller then builds and shows its line, and Termine finishes the output.
 */
#include "platform/Avancement.h"

TAvancement::TAvancement(std::FILE* sortie, std::string programme, bool terminal, bool silencieux)
    : FSortie(sortie),
      FProgramme(std::move(programme)),
      FTerminal(terminal),
      FSilencieux(silencieux) {}

bool TAvancement::Due() const {
  const auto intervalle =
      FTerminal ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
  // FDerniere starts at construction, so the first line is due one interval after it.
  return !FSilencieux && std::chrono::steady_clock::now() - FDerniere >= intervalle;
}

void TAvancement::Montre(const std::string& ligne) {
  FDerniere = std::chrono::steady_clock::now();
  FMontree = true;
  if (FTerminal) {
    // \r returns to column 0 and ESC[K erases what a longer previous line left.
    std::fprintf(FSortie, "\r%s\033[K", ligne.c_str());
  } else {
    std::fprintf(FSortie, "%s : %s\n", FProgramme.c_str(), ligne.c_str());
  }
  std::fflush(FSortie);
}

void TAvancement::Termine(const std::string& derniere) {
  // Plain output ends on the last state reached.
  if (!FSilencieux && !FTerminal && !derniere.empty()) Montre(derniere);
  // Only a terminal line that was actually shown needs erasing.
  if (FSilencieux || !FTerminal || !FMontree) return;
  std::fputs("\r\033[K", FSortie);
  std::fflush(FSortie);
}
