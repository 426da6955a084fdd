#include "stats/Stats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Stats {

namespace {

// The two-sided 95 % quantile of the normal law.
constexpr double kZ95 = 1.959963984540054;

struct TMoments {
  double Nombre = 0;
  double Moyenne = NAN, Variance = NAN;
};

// The mean and the variance of a sample in which `valeurs[i]` is seen `effectifs[i]` times.
template <std::size_t N, typename T>
TMoments Moments(const std::array<double, N>& valeurs, const std::array<T, N>& effectifs) {
  TMoments m;
  for (T n : effectifs) m.Nombre += static_cast<double>(n);
  if (m.Nombre == 0) return m;
  double somme = 0;
  for (std::size_t i = 0; i < N; ++i) somme += valeurs[i] * static_cast<double>(effectifs[i]);
  m.Moyenne = somme / m.Nombre;
  m.Variance = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const double d = valeurs[i] - m.Moyenne;
    m.Variance += static_cast<double>(effectifs[i]) * d * d;
  }
  m.Variance /= m.Nombre;
  return m;
}

// The score with its interval from the standard error of the mean, mapped by `echelle`.
template <typename F>
TEstimation DepuisMoments(const TMoments& m, F echelle) {
  TEstimation e;
  e.Nombre = static_cast<std::int64_t>(m.Nombre);
  if (m.Nombre == 0) return e;
  e.Score = m.Moyenne;
  e.Elo = echelle(e.Score);
  // Only identical results have no spread: their variance is exactly 0.
  e.Manque = m.Variance > 0 ? TManque::Rien : TManque::Dispersion;
  if (e.Manque == TManque::Rien) {
    const double ecart = kZ95 * std::sqrt(m.Variance / m.Nombre);
    e.EloBas = echelle(e.Score - ecart);
    e.EloHaut = echelle(e.Score + ecart);
  }
  return e;
}

constexpr std::array<double, 5> kScoresDePaire = {0, 0.25, 0.5, 0.75, 1};

using TLoi = std::array<double, 5>;  // a distribution of pair scores

// Among the distributions p with Σ p d = 0, the one under which the observed frequencies q
// (all above 0) are the most likely: p = q / (1 + λ d), with λ the root of
// Σ q d / (1 + λ d), which falls from +∞ to -∞ across the λ that keep every p positive.
// Bisection finds it to the last bit. Nothing when d does not take both signs.
std::optional<TLoi> SousContrainte(const TLoi& q, const TLoi& d) {
  const auto [dMin, dMax] = std::minmax_element(d.begin(), d.end());
  if (!(*dMin < 0 && *dMax > 0)) return std::nullopt;
  const auto ecart = [&](double lambda) {
    double somme = 0;
    for (std::size_t i = 0; i < 5; ++i) somme += q[i] * d[i] / (1 + lambda * d[i]);
    return somme;
  };
  double bas = -1 / *dMax, haut = -1 / *dMin;
  for (int k = 0; k < 200; ++k) {
    const double milieu = (bas + haut) / 2;
    if (milieu <= bas || milieu >= haut) break;
    (ecart(milieu) > 0 ? bas : haut) = milieu;
  }
  const double lambda = (bas + haut) / 2;
  TLoi p;
  for (std::size_t i = 0; i < 5; ++i) p[i] = q[i] / (1 + lambda * d[i]);
  return p;
}

// The most likely distribution whose mean score is s.
TLoi PlusVraisemblable(const TLoi& q, double s) {
  TLoi d;
  for (std::size_t i = 0; i < 5; ++i) d[i] = kScoresDePaire[i] - s;
  return *SousContrainte(q, d);
}

TMoments MomentsDe(const TLoi& p) {
  return Moments(kScoresDePaire, p);
}

// The most likely distribution whose mean exceeds ½ by c standard deviations of a pair's
// score, found from `p`. The constraint (μ - ½) - c σ = 0 is not linear, but at the optimum
// it is stationary like Σ p d = 0 with d = (x - ½) - c ((x - μ)² + σ²) / (2σ), μ and σ those
// of the optimum: solving that, with μ and σ of the previous answer, until they settle.
std::optional<TLoi> PointFixe(const TLoi& q, TLoi p, double c) {
  double avant = INFINITY;
  for (int k = 0; k < 100; ++k) {
    const TMoments m = MomentsDe(p);
    const double sigma = std::sqrt(m.Variance);
    if (!(sigma > 0)) return std::nullopt;
    TLoi d;
    for (std::size_t i = 0; i < 5; ++i) {
      const double e = kScoresDePaire[i] - m.Moyenne;
      d[i] = (kScoresDePaire[i] - 0.5) - c * (e * e + m.Variance) / (2 * sigma);
    }
    const std::optional<TLoi> suivante = SousContrainte(q, d);
    if (!suivante) return std::nullopt;
    double change = 0;
    for (std::size_t i = 0; i < 5; ++i) change = std::max(change, std::abs((*suivante)[i] - p[i]));
    p = *suivante;
    // Settled; or as settled as rounding lets it be, the last bits swinging between values.
    if (change < 1e-13 || (change < 1e-9 && change >= avant)) return p;
    avant = change;
  }
  return std::nullopt;
}

// The same from q itself, which satisfies its own ratio: a target far from it is reached in
// steps, each from the last answer, halved while a step fails and doubled while it works.
TLoi PlusVraisemblableNormalise(const TLoi& q, double c) {
  const TMoments m = MomentsDe(q);
  double atteint = (m.Moyenne - 0.5) / std::sqrt(m.Variance);
  double pas = c - atteint;
  TLoi p = q;
  for (int essai = 0; essai < 400 && atteint != c; ++essai) {
    const double cible = std::abs(pas) >= std::abs(c - atteint) ? c : atteint + pas;
    if (const std::optional<TLoi> r = PointFixe(q, p, cible)) {
      p = *r;
      atteint = cible;
      pas *= 2;
    } else {
      pas /= 2;
    }
  }
  if (atteint != c) p.fill(NAN);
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
  return DepuisMoments(Moments<3, std::int64_t>({1, 0.5, 0}, {t.Victoires, t.Nulles, t.Defaites}),
                       EloDeScore);
}

TEstimation Estime(const TPentanome& p) {
  return DepuisMoments(Moments(kScoresDePaire, p.Paires), EloDeScore);
}

TEstimation EstimeNormalise(const TPentanome& p) {
  const TMoments m = Moments(kScoresDePaire, p.Paires);
  const double ecartType = std::sqrt(2 * m.Variance);
  TEstimation e =
      DepuisMoments(m, [ecartType](double s) { return kEloParEcartType * (s - 0.5) / ecartType; });
  // Without spread there is no unit: not even the estimate exists.
  if (e.Manque == TManque::Dispersion) e.Elo = NAN;
  return e;
}

double LOS(const TTrinome& t) {
  const double decisives = static_cast<double>(t.Victoires + t.Defaites);
  if (decisives == 0) return NAN;
  return 0.5 *
         (1 + std::erf(static_cast<double>(t.Victoires - t.Defaites) / std::sqrt(2 * decisives)));
}

double LLR(const TPentanome& p, double elo0, double elo1, TModele modele) {
  if (p.Nombre() == 0) return 0;
  std::array<double, 5> frequences;
  double total = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    frequences[i] = std::max(1e-3, static_cast<double>(p.Paires[i]));
    total += frequences[i];
  }
  for (double& f : frequences) f /= total;
  const auto loi = [&frequences, modele](double elo) {
    // A game's deviation is √2 times that of a pair's mean score.
    return modele == TModele::Logistique
               ? PlusVraisemblable(frequences, ScoreDElo(elo))
               : PlusVraisemblableNormalise(frequences, std::sqrt(2.0) * elo / kEloParEcartType);
  };
  const TLoi p0 = loi(elo0), p1 = loi(elo1);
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

bool Valide(const TSprt& s, std::string& erreur) {
  if (!std::isfinite(s.Elo0) || !std::isfinite(s.Elo1)) {
    erreur = "ELO0 et ELO1 doivent être finis";
  } else if (!(s.Elo0 < s.Elo1)) {
    erreur = "ELO0 doit être plus petit que ELO1";
  } else if (!(s.Alpha > 0 && s.Alpha < 0.5) || !(s.Beta > 0 && s.Beta < 0.5)) {
    erreur = "ALPHA et BETA doivent être strictement entre 0 et 0.5";
  } else {
    return true;
  }
  return false;
}

TDecision Decide(const TSprt& sprt, double llr) {
  if (llr >= sprt.BorneHaute()) return TDecision::H1;
  if (llr <= sprt.BorneBasse()) return TDecision::H0;
  return TDecision::EnCours;
}

}  // namespace Stats
