// How a match's figures moved, in few points.
#include "stats/Courbe.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Courbe, KeepsAFewHundredEvenlySpacedPointsAndTheLastWhateverTheLength) {
  for (const std::int64_t parties : {7, 512, 513, 100'000}) {
    TCourbe courbe;
    TCourbe::TPoint point;
    for (std::int64_t n = 1; n <= parties; ++n) {
      // One win per game, so each point's Parties() equals its game number n, and LLR carries the
      // same n for checking.
      ++point.Trinome.Victoires;
      point.LLR = static_cast<double>(n);
      courbe.Ajoute(point);
    }
    const auto points = courbe.Points();
    // The extra slot beyond kPlace is for the final point, which need not fall on the spacing.
    ASSERT_LE(points.size(), TCourbe::kPlace + 1) << parties;
    EXPECT_GE(points.size(), std::min<std::size_t>(static_cast<std::size_t>(parties), 256));
    EXPECT_EQ(points.back().Trinome.Parties(), parties);
    EXPECT_EQ(points.back().LLR, static_cast<double>(parties));
    // The first point's game count is the spacing. With it, point i sits at games pas·(i+1), so
    // the loop below checks every point except the last.
    const std::int64_t pas = points.front().Trinome.Parties();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      EXPECT_EQ(points[i].Trinome.Parties(), pas * static_cast<std::int64_t>(i + 1)) << parties;
    }
  }
}
