#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

// A side's clock in one game: each move has its limit, and with a time for the game, the move
// also has no more than what is left of it; each move made within its limit takes its time
// off, and adds the increment.
class TPendule {
 public:
  // `partie` 0: no clock for the game, each move has `coup` alone.
  TPendule(std::chrono::milliseconds coup, std::chrono::milliseconds partie,
           std::chrono::milliseconds increment)
      : FCoup(coup), FIncrement(increment), FAvecPartie(partie.count() > 0), FReste(partie) {}

  // The next move's limit.
  std::chrono::milliseconds Limite() const {
    if (!FAvecPartie) return FCoup;
    return std::min(FCoup, std::chrono::floor<std::chrono::milliseconds>(FReste));
  }
  // Whether that limit is what is left of the game rather than a move's.
  bool ParLaPartie() const { return FAvecPartie && Limite() < FCoup; }
  // What is left of the game's time, the next move included; none without a clock for it.
  std::optional<std::chrono::milliseconds> Reste() const {
    if (!FAvecPartie) return std::nullopt;
    return std::chrono::floor<std::chrono::milliseconds>(FReste);
  }
  // A move made in `ns`, within its limit.
  void Decompte(std::uint64_t ns) {
    if (FAvecPartie) FReste += FIncrement - std::chrono::nanoseconds(ns);
  }

 private:
  std::chrono::milliseconds FCoup, FIncrement;
  bool FAvecPartie;
  std::chrono::nanoseconds FReste;
};
