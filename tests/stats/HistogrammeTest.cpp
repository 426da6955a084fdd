// Thinking times in buckets: the bars of a histogram and its quantiles.
#include "stats/Histogramme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

TEST(Histogramme, BarsShareTheCountsOnALogScaleUpToTheCeiling) {
  THistogramme h;
  for (std::uint64_t v = 1000; v < 2000; ++v) h.Ajoute(v);
  h.Ajoute(1'000'000);
  const auto barres = h.Barres(10, 2000);
  ASSERT_EQ(barres.size(), 10u);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < barres.size(); ++i) {
    total += barres[i].Nombre;
    if (i == 0) continue;
    EXPECT_NEAR(barres[i].Haut / barres[i].Bas, barres[0].Haut / barres[0].Bas, 1e-9);
  }
  EXPECT_EQ(total, 1000u);  // the one beyond the ceiling is left out
  EXPECT_LE(barres.front().Bas, 1000);
  EXPECT_GE(barres.back().Haut, 1999);
  EXPECT_LT(barres.back().Haut, 2100);

  std::uint64_t tous = 0;
  for (const auto& b : h.Barres(40, UINT64_MAX)) tous += b.Nombre;
  EXPECT_EQ(tous, 1001u);
  EXPECT_TRUE(THistogramme().Barres(10, UINT64_MAX).empty());
}

TEST(Histogramme, QuantilesStayWithinTheValuesSeenAndAFewPercentOfTheExactOnes) {
  // A player that sleeps 200 ms: every time just above it, all in one bucket whose middle is
  // below them all.
  THistogramme dort;
  for (std::uint64_t k = 0; k < 100; ++k) dort.Ajoute(200'044'000 + 997 * k);
  for (const double q : {0.0, 0.5, 0.99, 1.0}) {
    EXPECT_GE(dort.Quantile(q), dort.Min()) << q;
    EXPECT_LE(dort.Quantile(q), dort.Max()) << q;
  }
  EXPECT_EQ(dort.Min(), 200'044'000u);

  // Times spread over six orders of magnitude, against the exact quantiles of their sorted list.
  std::mt19937_64 alea(18);
  std::vector<std::uint64_t> temps;
  THistogramme h;
  for (int i = 0; i < 20000; ++i) {
    temps.push_back(
        static_cast<std::uint64_t>(std::exp(std::uniform_real_distribution(3.0, 17.0)(alea))));
    h.Ajoute(temps.back());
  }
  std::sort(temps.begin(), temps.end());
  for (const double q : {0.01, 0.25, 0.5, 0.9, 0.99, 0.999}) {
    const auto exact =
        static_cast<double>(temps[static_cast<std::size_t>(std::ceil(q * 20000)) - 1]);
    EXPECT_NEAR(static_cast<double>(h.Quantile(q)), exact, exact * THistogramme::kPrecision) << q;
  }
}
