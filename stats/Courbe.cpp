/*
 * Keeps every point whose game count is a multiple of the current step, halving the store and
 * doubling the step whenever it fills.
 */
#include "stats/Courbe.h"

void TCourbe::Ajoute(const TPoint& point) {
  FDernier = point;
  if (point.Trinome.Parties() % FPas != 0) return;
  if (FPoints.size() == kPlace) {
    // The odd points go: those left are the multiples of the doubled step.
    std::size_t gardes = 0;
    for (std::size_t i = 1; i < FPoints.size(); i += 2) FPoints[gardes++] = FPoints[i];
    FPoints.resize(gardes);
    FPas *= 2;
    // Re-checked against the doubled step: with Parties 1..512 stored, point 513 leaves 2, 4, …,
    // 512 at step 2 and is itself dropped.
    if (point.Trinome.Parties() % FPas != 0) return;
  }
  FPoints.push_back(point);
}

std::vector<TCourbe::TPoint> TCourbe::Points() const {
  std::vector<TPoint> points = FPoints;
  const std::int64_t dernier = FDernier.Trinome.Parties();
  if (dernier > 0 && (points.empty() || points.back().Trinome.Parties() != dernier)) {
    points.push_back(FDernier);
  }
  return points;
}
