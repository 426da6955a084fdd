// The match statistics against values worked out apart from this code: each expected value
// below was computed with python3 from the formula quoted beside it.
#include <gtest/gtest.h>

#include <cmath>

#include "Stats.h"

namespace {

constexpr double kPrecision = 1e-6;

}  // namespace

TEST(Stats, AnEvenScoreIsEloZeroWithAnEvenChanceOfSuperiority) {
  const Stats::TTrinome t{10, 4, 10};
  const Stats::TEstimation e = Stats::Estime(t);
  EXPECT_DOUBLE_EQ(e.Score, 0.5);
  EXPECT_NEAR(e.Elo, 0, kPrecision);
  EXPECT_NEAR(e.EloBas, -e.EloHaut, kPrecision);
  EXPECT_DOUBLE_EQ(Stats::LOS(t), 0.5);
  EXPECT_NEAR(Stats::Estime(Stats::TPentanome{{1, 2, 4, 2, 1}}).Elo, 0, kPrecision);
}

TEST(Stats, KnownResultsGiveKnownEloIntervalAndLos) {
  // s = (W + D/2)/n; var = (W(1-s)² + D(½-s)² + L s²)/n; interval: s ± 1.959964·√(var/n),
  // Elo(x) = -400·log10(1/x - 1); LOS = ½(1 + erf((W-L)/√(2(W+L)))).
  const struct {
    Stats::TTrinome t;
    double score, elo, bas, haut, los;
  } cas[] = {
      {{60, 20, 20},
       0.7,
       147.19071411783776,
       86.22501520030423,
       218.2517776410748,
       0.9999961278917845},
      {{30, 0, 20},
       0.6,
       70.43650362227247,
       -24.91224596852203,
       177.9221094545584,
       0.9213503964748575},
  };
  for (const auto& c : cas) {
    const Stats::TEstimation e = Stats::Estime(c.t);
    EXPECT_EQ(e.Nombre, c.t.Parties());
    EXPECT_NEAR(e.Score, c.score, kPrecision);
    EXPECT_NEAR(e.Elo, c.elo, kPrecision);
    EXPECT_NEAR(e.EloBas, c.bas, kPrecision);
    EXPECT_NEAR(e.EloHaut, c.haut, kPrecision);
    EXPECT_NEAR(Stats::LOS(c.t), c.los, kPrecision);
  }
}

TEST(Stats, AllWinsOrAllLossesHaveAnInfiniteElo) {
  EXPECT_EQ(Stats::Estime(Stats::TTrinome{8, 0, 0}).Elo, INFINITY);
  EXPECT_EQ(Stats::Estime(Stats::TTrinome{0, 0, 8}).Elo, -INFINITY);
  EXPECT_EQ(Stats::Estime(Stats::TTrinome{}).Nombre, 0);
}

TEST(Stats, APentanomialGivesItsEloIntervalAndLogLikelihoodRatio) {
  // Pairs scoring 0, ½, 1, 1½, 2 points: 3, 12, 30, 15, 5. Per game: x = 0, ¼, ½, ¾, 1;
  // s = Σnx/N = 0.526923…, var = Σn(x-s)²/N = 0.056006…; interval s ± 1.959964·√(var/N);
  // LLR(0, 10) = N Σ q log(p1/p0), q = n/N, pk = q / (1 + λk (x - sk)) with λk the root of
  // Σ q (x - sk) / (1 + λk (x - sk)), s0 = 0.5, s1 = 1/(1+10^(-10/400)) (Newton's method in
  // python).
  const Stats::TPentanome p{{3, 12, 30, 15, 5}};
  const Stats::TEstimation e = Stats::Estime(p);
  EXPECT_EQ(e.Nombre, 65);
  EXPECT_NEAR(e.Score, 0.5269230769230769, kPrecision);
  EXPECT_NEAR(e.Elo, 18.726182286803553, kPrecision);
  EXPECT_NEAR(e.EloBas, -21.295786015749048, kPrecision);
  EXPECT_NEAR(e.EloHaut, 59.253157494724896, kPrecision);
  EXPECT_NEAR(Stats::LLR(p, 0, 10), 0.32713737273415483, kPrecision);
}

TEST(Stats, TheSprtBoundsComeFromTheErrorRates) {
  const Stats::TSprt sprt{0, 10, 0.05, 0.05};
  // ln(0.05/0.95) and ln(0.95/0.05).
  EXPECT_NEAR(sprt.BorneBasse(), -2.9444389791664403, kPrecision);
  EXPECT_NEAR(sprt.BorneHaute(), 2.9444389791664403, kPrecision);
  EXPECT_EQ(Stats::Decide(sprt, 2.95), Stats::TDecision::H1);
  EXPECT_EQ(Stats::Decide(sprt, -2.95), Stats::TDecision::H0);
  EXPECT_EQ(Stats::Decide(sprt, 0.0), Stats::TDecision::EnCours);
}

TEST(Stats, AFewIdenticalPairsGiveAModestRatioThatDecidesNothing) {
  // Empty classes count 0.001; the most likely distributions then put their weight on both
  // ends, so a handful of alike pairs stays far inside the bounds (±2.94 at 5 %).
  EXPECT_NEAR(Stats::LLR(Stats::TPentanome{{0, 0, 0, 0, 3}}, 0, 10), 0.08516030260136148, 1e-9);
  EXPECT_NEAR(Stats::LLR(Stats::TPentanome{{0, 0, 0, 0, 2}}, 0, 50), 0.2674295143843734, 1e-9);
  EXPECT_NEAR(Stats::LLR(Stats::TPentanome{{0, 0, 2, 0, 0}}, 0, 50), -0.30267400840243197, 1e-9);
  EXPECT_EQ(Stats::LLR(Stats::TPentanome{}, 0, 10), 0);
}

TEST(Stats, TheSprtStopsOnTheRightSideOfSyntheticStreams) {
  // Pair scores (in half points) repeated in a cycle, the LLR of elo 0 against 10 tested
  // after each pair, empty classes counting 0.001: the stronger stream (0.6 per game) crosses
  // the upper bound at pair 226, with N = 22, 23, 68, 68, 45; the even one the lower bound at
  // pair 2102.
  const struct {
    std::array<int, 10> cycle;
    Stats::TDecision decision;
    int arret;
  } cas[] = {
      {{2, 3, 1, 2, 4, 3, 2, 4, 0, 3}, Stats::TDecision::H1, 226},
      {{2, 1, 3, 2, 2, 3, 1, 4, 2, 0}, Stats::TDecision::H0, 2102},
  };
  const Stats::TSprt sprt{0, 10, 0.05, 0.05};
  for (const auto& c : cas) {
    Stats::TPentanome p;
    Stats::TDecision d = Stats::TDecision::EnCours;
    int paires = 0;
    while (d == Stats::TDecision::EnCours && paires < 100000) {
      ++p.Paires[c.cycle[paires % 10]];
      ++paires;
      d = Stats::Decide(sprt, Stats::LLR(p, sprt.Elo0, sprt.Elo1));
    }
    EXPECT_EQ(d, c.decision);
    EXPECT_EQ(paires, c.arret);
  }
}
