#pragma once

#include <array>
#include <cstdint>

// The statistics of a match as engine-testing tools compute them, from the tested player's
// point of view. Scores are per game: 1 a win, ½ a draw, 0 a loss; a pair's score is the
// mean of its two games. Intervals are at 95 %.
namespace Stats {

// Wins, draws and losses.
struct TTrinome {
  std::int64_t Victoires = 0, Nulles = 0, Defaites = 0;
  std::int64_t Parties() const { return Victoires + Nulles + Defaites; }
};

// The number of pairs that scored 0, ½, 1, 1½ and 2 points.
struct TPentanome {
  std::array<std::int64_t, 5> Paires{};
  std::int64_t Nombre() const;
};

// The logistic model: the Elo difference that gives a score, and the score of a difference.
// A score of 0 or 1 gives an infinite difference.
double EloDeScore(double score);
double ScoreDElo(double elo);

struct TEstimation {
  std::int64_t Nombre = 0;  // games, or pairs
  double Score = 0.5;       // mean score per game
  double Elo = 0;
  double EloBas = 0, EloHaut = 0;  // the interval, mapped from the score's
  // Half the interval's width, as tools print "Elo ± marge"; infinite when a bound is.
  double Marge() const { return (EloHaut - EloBas) / 2; }
};

// From each game's score (W/D/L), and from each pair's (pentanomial).
TEstimation Estime(const TTrinome& t);
TEstimation Estime(const TPentanome& p);

// The likelihood of superiority: the chance that the tested player is the stronger one.
double LOS(const TTrinome& t);

// The generalised log-likelihood ratio of elo1 against elo0, from the pairs: under each
// hypothesis, the distribution of pair scores most likely to give the observed pairs among
// those whose mean score is that of the hypothesis's Elo; then N Σ q log(p1 / p0), with q the
// observed frequencies. Each class of pairs counts at least 0.001, as in the established
// tools, so that both hypotheses can explain any run of pairs.
double LLR(const TPentanome& p, double elo0, double elo1);

// A sequential probability ratio test of elo1 against elo0, with error rates alpha
// (accepting H1 when H0 holds) and beta (the reverse).
struct TSprt {
  double Elo0 = 0, Elo1 = 5, Alpha = 0.05, Beta = 0.05;
  double BorneBasse() const;  // ln(beta / (1 - alpha)): H0 is accepted at or below it
  double BorneHaute() const;  // ln((1 - beta) / alpha): H1 is accepted at or above it
};

enum class TDecision { EnCours, H0, H1 };
TDecision Decide(const TSprt& sprt, double llr);

}  // namespace Stats
