#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

// The statistics of a match as engine-testing tools compute them, from the tested player's
// point of view. Scores are per game: 1 a win, ½ a draw, 0 a loss; a pair's score is the
// mean of its two games. Intervals are at 95 %. Elo is logistic unless said otherwise; a
// figure the data cannot give is NaN, and the estimate says why.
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

// What keeps an estimate from being a finite figure with its interval.
enum class TManque {
  Rien,
  Parties,     // no game: no figure at all
  Dispersion,  // every game, or pair, scored the same: the interval has no width to give
};

struct TEstimation {
  std::int64_t Nombre = 0;  // games, or pairs
  double Score = NAN;       // mean score per game
  // Infinite when every game went one way: the model has no finite difference for it.
  double Elo = NAN;
  double EloBas = NAN, EloHaut = NAN;  // the interval, mapped from the score's
  TManque Manque = TManque::Parties;
  // Half the interval's width; infinite when a bound is.
  double Marge() const { return (EloHaut - EloBas) / 2; }
};

// From each game's score (W/D/L), and from each pair's (pentanomial).
TEstimation Estime(const TTrinome& t);
TEstimation Estime(const TPentanome& p);

// The two scales on which a difference of strength is given. Logistic Elo maps a score s to
// -400 log10(1/s - 1). Normalised Elo is the score's distance from ½ in standard deviations
// of one game's score, times 800 / ln 10, so that both agree near 0 for independent games
// without draws; from pairs, a game's deviation is √2 times that of a pair's mean score.
enum class TModele { Logistique, Normalise };
constexpr double kEloParEcartType = 347.43558552260146;  // 800 / ln 10

// The normalised Elo of the pairs, its interval mapped from the score's with the deviation
// held at its observed value.
TEstimation EstimeNormalise(const TPentanome& p);

// The likelihood of superiority: the chance that the tested player is the stronger one; NaN
// without a decisive game.
double LOS(const TTrinome& t);

// The generalised log-likelihood ratio of elo1 against elo0, from the pairs: under each
// hypothesis, the distribution of pair scores most likely to give the observed pairs among
// those whose Elo, on the model's scale, is the hypothesis's; then N Σ q log(p1 / p0), with q
// the observed frequencies. Each class of pairs counts at least 0.001, as in the established
// tools, so that both hypotheses can explain any run of pairs.
double LLR(const TPentanome& p, double elo0, double elo1, TModele modele = TModele::Logistique);

// A sequential probability ratio test of elo1 against elo0, with error rates alpha
// (accepting H1 when H0 holds) and beta (the reverse).
struct TSprt {
  double Elo0 = 0, Elo1 = 5, Alpha = 0.05, Beta = 0.05;
  TModele Modele = TModele::Logistique;
  double BorneBasse() const;  // ln(beta / (1 - alpha)): H0 is accepted at or below it
  double BorneHaute() const;  // ln((1 - beta) / alpha): H1 is accepted at or above it
};

enum class TDecision { EnCours, H0, H1 };
TDecision Decide(const TSprt& sprt, double llr);

// Whether the values make a test: finite bounds with elo0 < elo1, and error rates in (0, ½)
// so that the two bounds lie either side of 0; false, with why not, when they do not.
bool Valide(const TSprt& sprt, std::string& erreur);

}  // namespace Stats
