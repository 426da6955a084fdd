#include "Stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Stats {

namespace {

// The two-sided 95 % quantile of the normal law.
constexpr double kZ95 = 1.959963984540054;

struct TMoments {
  double Nombre = 0;
  double Moyenne = 0.5, Variance = 0;
};

// The mean and the variance of a sample in which `valeurs[i]` is seen `effectifs[i]` times.
template <std::size_t N, typename T>
TMoments Moments(const std::array<double, N>& valeurs, const std::array<T, N>& effectifs) {
  TMoments m;
  for (T n : effectifs) m.Nombre += static_cast<double>(n);
  if (m.Nombre == 0) return m;
  const double total = m.Nombre;
  double somme = 0;
  for (std::size_t i = 0; i < N; ++i) somme += valeurs[i] * static_cast<double>(effectifs[i]);
  m.Moyenne = somme / total;
  for (std::size_t i = 0; i < N; ++i) {
    const double d = valeurs[i] - m.Moyenne;
    m.Variance += static_cast<double>(effectifs[i]) * d * d;
  }
  m.Variance /= total;
  return m;
}

// The score with its interval from the standard error of the mean, mapped to Elo.
TEstimation DepuisMoments(const TMoments& m) {
  TEstimation e;
  e.Nombre = m.Nombre;
  e.Score = m.Moyenne;
  const double ecart = m.Nombre ? kZ95 * std::sqrt(m.Variance / static_cast<double>(m.Nombre)) : 0;
  e.Elo = EloDeScore(e.Score);
  e.EloBas = EloDeScore(e.Score - ecart);
  e.EloHaut = EloDeScore(e.Score + ecart);
  return e;
}

constexpr std::array<double, 5> kScoresDePaire = {0, 0.25, 0.5, 0.75, 1};

// Among the distributions of pair scores whose mean is s, the one under which the observed
// frequencies q (all above 0) are the most likely: p = q / (1 + λ (x - s)), with λ the root of
// Σ q (x - s) / (1 + λ (x - s)), which falls from +∞ to -∞ across the λ that keep every p
// positive. Bisection finds it to the last bit.
std::array<double, 5> PlusVraisemblable(const std::array<double, 5>& q, double s) {
  const auto ecart = [&](double lambda) {
    double somme = 0;
    for (std::size_t i = 0; i < 5; ++i) {
      const double d = kScoresDePaire[i] - s;
      somme += q[i] * d / (1 + lambda * d);
    }
    return somme;
  };
  double bas = -1 / (1 - s), haut = 1 / s;
  for (int k = 0; k < 200; ++k) {
    const double milieu = (bas + haut) / 2;
    if (milieu <= bas || milieu >= haut) break;
    (ecart(milieu) > 0 ? bas : haut) = milieu;
  }
  const double lambda = (bas + haut) / 2;
  std::array<double, 5> p;
  for (std::size_t i = 0; i < 5; ++i) p[i] = q[i] / (1 + lambda * (kScoresDePaire[i] - s));
  return p;
}

}  // namespace

std::int64_t TPentanome::Nombre() const {
  std::int64_t n = 0;
  for (std::int64_t p : Paires) n += p;
  return n;
}

double EloDeScore(double score) {
  constexpr double infini = std::numeric_limits<double>::infinity();
  if (score <= 0) return -infini;
  if (score >= 1) return infini;
  return -400 * std::log10(1 / score - 1);
}

double ScoreDElo(double elo) {
  return 1 / (1 + std::pow(10, -elo / 400));
}

TEstimation Estime(const TTrinome& t) {
  return DepuisMoments(Moments<3, std::int64_t>({1, 0.5, 0}, {t.Victoires, t.Nulles, t.Defaites}));
}

TEstimation Estime(const TPentanome& p) {
  return DepuisMoments(Moments(kScoresDePaire, p.Paires));
}

double LOS(const TTrinome& t) {
  const double decisives = static_cast<double>(t.Victoires + t.Defaites);
  if (decisives == 0) return 0.5;
  return 0.5 *
         (1 + std::erf(static_cast<double>(t.Victoires - t.Defaites) / std::sqrt(2 * decisives)));
}

double LLR(const TPentanome& p, double elo0, double elo1) {
  if (p.Nombre() == 0) return 0;
  std::array<double, 5> frequences;
  double total = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    frequences[i] = std::max(1e-3, static_cast<double>(p.Paires[i]));
    total += frequences[i];
  }
  for (double& f : frequences) f /= total;
  const auto p0 = PlusVraisemblable(frequences, ScoreDElo(elo0));
  const auto p1 = PlusVraisemblable(frequences, ScoreDElo(elo1));
  double llr = 0;
  for (std::size_t i = 0; i < 5; ++i) llr += frequences[i] * std::log(p1[i] / p0[i]);
  return total * llr;
}

double TSprt::BorneBasse() const {
  return std::log(Beta / (1 - Alpha));
}

double TSprt::BorneHaute() const {
  return std::log((1 - Beta) / Alpha);
}

TDecision Decide(const TSprt& sprt, double llr) {
  if (llr >= sprt.BorneHaute()) return TDecision::H1;
  if (llr <= sprt.BorneBasse()) return TDecision::H0;
  return TDecision::EnCours;
}

}  // namespace Stats
