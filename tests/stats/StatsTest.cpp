// The match statistics against values worked out apart from this code: each expected value
// below was computed with python3 from the formula quoted beside it.
#include <gtest/gtest.h>

#include <cmath>

#include "stats/Stats.h"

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

TEST(Stats, WhatTheDataCannotGiveIsUndeterminedAndSaysWhy) {
  // Every game one way: an infinite estimate and no spread for an interval.
  const Stats::TEstimation tout = Stats::Estime(Stats::TTrinome{8, 0, 0});
  EXPECT_EQ(tout.Elo, INFINITY);
  EXPECT_EQ(tout.Manque, Stats::TManque::Dispersion);
  EXPECT_TRUE(std::isnan(tout.EloBas) && std::isnan(tout.EloHaut));
  EXPECT_EQ(Stats::Estime(Stats::TTrinome{0, 0, 8}).Elo, -INFINITY);
  // Deterministic self-play: every pair scores 1 point, an estimate of 0 without interval.
  const Stats::TEstimation paires = Stats::Estime(Stats::TPentanome{{0, 0, 40, 0, 0}});
  EXPECT_EQ(paires.Elo, 0);
  EXPECT_EQ(paires.Manque, Stats::TManque::Dispersion);
  EXPECT_TRUE(std::isnan(paires.EloBas));
  EXPECT_TRUE(std::isnan(Stats::EstimeNormalise(Stats::TPentanome{{0, 0, 40, 0, 0}}).Elo));
  // No game at all.
  const Stats::TEstimation rien = Stats::Estime(Stats::TTrinome{});
  EXPECT_EQ(rien.Nombre, 0);
  EXPECT_EQ(rien.Manque, Stats::TManque::Parties);
  EXPECT_TRUE(std::isnan(rien.Elo) && std::isnan(rien.Score));
  EXPECT_TRUE(std::isnan(Stats::LOS(Stats::TTrinome{})));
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

TEST(Stats, AnSprtIsRefusedUnlessItsBoundsAreFiniteOrderedAndItsRisksBelowAHalf) {
  const struct {
    Stats::TSprt sprt;
    bool valide;
  } cas[] = {
      {{0, 10, 0.05, 0.05}, true},    {{-5, 5, 0.01, 0.2}, true},
      {{0, 10, 0.6, 0.6}, false},     {{0, 10, 0.5, 0.05}, false},
      {{0, 10, 0, 0.05}, false},      {{10, 0, 0.05, 0.05}, false},
      {{5, 5, 0.05, 0.05}, false},    {{0, INFINITY, 0.05, 0.05}, false},
      {{NAN, 10, 0.05, 0.05}, false}, {{0, 10, NAN, 0.05}, false},
  };
  for (const auto& c : cas) {
    std::string erreur;
    EXPECT_EQ(Stats::Valide(c.sprt, erreur), c.valide) << c.sprt.Elo0 << " " << c.sprt.Elo1;
    EXPECT_EQ(erreur.empty(), c.valide) << erreur;
    if (c.valide) {
      EXPECT_LT(c.sprt.BorneBasse(), 0);
      EXPECT_GT(c.sprt.BorneHaute(), 0);
    }
  }
}

TEST(Stats, NormalisedEloAndItsRatioMatchValuesComputedApart) {
  // nElo = (800 / ln 10) (μ - ½) / (√2 σ), μ and σ the mean and deviation of a pair's score
  // x = 0, ¼, ½, ¾, 1; interval from μ ± 1.959964 σ / √N, σ held (python3).
  const Stats::TEstimation e = Stats::EstimeNormalise(Stats::TPentanome{{3, 12, 30, 15, 5}});
  EXPECT_NEAR(e.Elo, 27.949049037260497, kPrecision);
  EXPECT_NEAR(e.EloBas, -31.775202124588166, kPrecision);
  EXPECT_NEAR(e.EloHaut, 87.67330019910911, kPrecision);

  // The ratio of the most likely distributions under (μ - ½) = √2 t σ, t = nElo ln 10 / 800,
  // found apart by Newton's method on the whole Lagrange system (five p, two multipliers) in
  // 50-digit arithmetic (python3 with mpmath), reached by steps from the observed t; empty
  // classes count 0.001.
  const struct {
    Stats::TPentanome p;
    double elo0, elo1, llr;
  } cas[] = {
      {{{3, 12, 30, 15, 5}}, 0, 10, 0.24573332918807669},
      {{{3, 12, 30, 15, 5}}, -5, 5, 0.29925498488822494},
      {{{10, 40, 90, 50, 10}}, 0, 5, 0.1788703815322467},
      {{{20, 15, 30, 25, 30}}, 0, 10, 0.76118991148599917},
      {{{2, 1, 3, 40, 1}}, 0, 5, 0.54495369383108451},
      {{{0, 3, 10, 2, 0}}, -20, -5, -0.059376914587624233},
      {{{0, 0, 7, 0, 0}}, 0, 10, -0.0090712636415194275},
      {{{1, 0, 0, 0, 4}}, 0, 50, 0.5050657633961079},
      // Far from what was seen: the answer is reached in steps.
      {{{0, 0, 0, 0, 3}}, 0, 10, 0.11961381671656433},
      {{{0, 0, 0, 0, 8}}, 0, 10, 0.31894071657513154},
      {{{0, 0, 0, 0, 30}}, 0, 10, 1.1959788891792572},
      {{{100, 0, 0, 0, 0}}, -10, 10, -8.1386620492827318},
  };
  for (const auto& c : cas) {
    EXPECT_NEAR(Stats::LLR(c.p, c.elo0, c.elo1, Stats::TModele::Normalise), c.llr, 1e-9)
        << c.p.Paires[0] << " " << c.p.Paires[4] << " " << c.elo1;
  }
  // A run of identical pairs, as a player that always loses gives: after each pair a finite
  // ratio, growing, though the answer's last bits cannot settle by rounding.
  double avant = 0;
  for (std::int64_t n = 1; n <= 200; ++n) {
    const double llr =
        Stats::LLR(Stats::TPentanome{{0, 0, 0, 0, n}}, 0, 10, Stats::TModele::Normalise);
    ASSERT_TRUE(std::isfinite(llr)) << n;
    EXPECT_GT(llr, avant) << n;
    avant = llr;
  }
  // Near 0, with independent games and no draws, both scales nearly agree.
  const Stats::TPentanome independantes{{25, 50, 0, 50, 25}};
  EXPECT_NEAR(Stats::LLR(independantes, 0, 5, Stats::TModele::Normalise),
              Stats::LLR(independantes, 0, 5), 0.05);
}
