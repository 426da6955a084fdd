#pragma once

#include <cstdint>
#include <vector>

#include "stats/Stats.h"

// How a match's figures moved game after game, in a bounded number of points: when the
// points fill their room, every other one goes and the step between them doubles, so that a
// match of any length leaves evenly spaced points, a few hundred at most, and always its
// last state.
class TCourbe {
 public:
  struct TPoint {
    Stats::TTrinome Trinome;  // the results up to this game
    double LLR = 0;           // the SPRT's, when there is one
  };

  // To be given every game's state, in order.
  void Ajoute(const TPoint& point);
  // The kept points, then the last state if it was not kept.
  std::vector<TPoint> Points() const;

  static constexpr std::size_t kPlace = 512;

 private:
  std::int64_t FPas = 1;
  std::vector<TPoint> FPoints;
  TPoint FDernier;
};
