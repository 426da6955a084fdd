#include "stats/Classement.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace Classement {

namespace {

constexpr double kZ95 = 1.959963984540054;
// The computations run in natural units: a difference of x there gives the stronger player
// the score 1 / (1 + e^-x), and is x / kC on the Elo scale.
const double kC = std::log(10.0) / 400;

// A square matrix, row after row.
using TMatrice = std::vector<double>;

double Sigma(double x) {
  return x >= 0 ? 1 / (1 + std::exp(-x)) : std::exp(x) / (1 + std::exp(x));
}

double LogSigma(double x) {
  return x >= 0 ? -std::log1p(std::exp(-x)) : x - std::log1p(std::exp(x));
}

// The lower factor L of a symmetric positive definite matrix, L Lᵀ = a.
TMatrice Cholesky(const TMatrice& a, std::size_t n) {
  TMatrice l(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      double s = a[i * n + j];
      for (std::size_t k = 0; k < j; ++k) s -= l[i * n + k] * l[j * n + k];
      l[i * n + j] = i == j ? std::sqrt(std::max(s, 1e-300)) : s / l[j * n + j];
    }
  }
  return l;
}

// x such that L Lᵀ x = b.
std::vector<double> Resout(const TMatrice& l, std::size_t n, std::vector<double> b) {
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < i; ++k) b[i] -= l[i * n + k] * b[k];
    b[i] /= l[i * n + i];
  }
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t k = i + 1; k < n; ++k) b[i] -= l[k * n + i] * b[k];
    b[i] /= l[i * n + i];
  }
  return b;
}

TMatrice Inverse(const TMatrice& a, std::size_t n) {
  const TMatrice l = Cholesky(a, n);
  TMatrice inverse(n * n);
  for (std::size_t j = 0; j < n; ++j) {
    std::vector<double> e(n, 0);
    e[j] = 1;
    const std::vector<double> colonne = Resout(l, n, std::move(e));
    for (std::size_t i = 0; i < n; ++i) inverse[i * n + j] = colonne[i];
  }
  return inverse;
}

// The matrix without row and column k.
TMatrice Sans(const TMatrice& a, std::size_t n, std::size_t k) {
  TMatrice r;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (i != k && j != k) r.push_back(a[i * n + j]);
    }
  }
  return r;
}

// The rated group's games and the likelihood of ratings x (natural units) under them.
struct TGroupe {
  std::vector<int> Membres;
  TMatrice W;  // W[a * m + b]: games a won against b
  std::size_t Taille() const { return Membres.size(); }

  double LogVraisemblance(const std::vector<double>& x) const {
    const std::size_t m = Taille();
    double l = 0;
    for (std::size_t a = 0; a < m; ++a) {
      for (std::size_t b = 0; b < m; ++b) {
        if (W[a * m + b] > 0) l += W[a * m + b] * LogSigma(x[a] - x[b]);
      }
    }
    return l;
  }

  // The gradient of the log-likelihood, and the opposite of its Hessian (the information).
  void Derivees(const std::vector<double>& x, std::vector<double>& g, TMatrice& f) const {
    const std::size_t m = Taille();
    g.assign(m, 0);
    f.assign(m * m, 0);
    for (std::size_t a = 0; a < m; ++a) {
      for (std::size_t b = 0; b < m; ++b) {
        const double n = W[a * m + b] + W[b * m + a];
        if (a == b || n == 0) continue;
        const double p = Sigma(x[a] - x[b]);
        g[a] += W[a * m + b] - n * p;
        f[a * m + b] = -n * p * (1 - p);
        f[a * m + a] += n * p * (1 - p);
      }
    }
  }

  // The maximum of the likelihood, the first member held at 0: Newton's method on the
  // others, with the step halved until the likelihood does not fall. The likelihood is
  // concave and, the group's games chaining into one another, has one maximum.
  std::vector<double> Maximum() const {
    const std::size_t m = Taille();
    std::vector<double> x(m, 0), g;
    TMatrice f;
    for (int iteration = 0; iteration < 200; ++iteration) {
      Derivees(x, g, f);
      const std::vector<double> pas = Resout(Cholesky(Sans(f, m, 0), m - 1), m - 1,
                                             std::vector<double>(g.begin() + 1, g.end()));
      const double avant = LogVraisemblance(x);
      double t = 1;
      std::vector<double> essai(m);
      for (; t > 1e-12; t /= 2) {
        essai[0] = 0;
        for (std::size_t a = 1; a < m; ++a) essai[a] = x[a] + t * pas[a - 1];
        if (LogVraisemblance(essai) >= avant - 1e-12 * std::abs(avant)) break;
      }
      double plus = 0;
      for (double p : pas) plus = std::max(plus, std::abs(t * p));
      x = essai;
      if (plus < 1e-11) break;
    }
    return x;
  }
};

// atteint[i * n + j]: a chain of wins leads from i to j (i beat k, who beat …, who beat j).
std::vector<char> Atteintes(const TVictoires& v) {
  const int n = v.Joueurs();
  std::vector<char> atteint(static_cast<std::size_t>(n) * n, 0);
  for (int depart = 0; depart < n; ++depart) {
    std::vector<int> pile = {depart};
    while (!pile.empty()) {
      const int i = pile.back();
      pile.pop_back();
      for (int j = 0; j < n; ++j) {
        char& vu = atteint[static_cast<std::size_t>(depart) * n + j];
        if (v(i, j) > 0 && !vu) vu = 1, pile.push_back(j);
      }
    }
  }
  return atteint;
}

// The largest group of players whose games chain into one another both ways, of two
// players at least; the one with the more games among themselves between two of one size.
std::vector<int> Noyau(const TVictoires& v, const std::vector<char>& atteint) {
  const int n = v.Joueurs();
  const auto lie = [&](int i, int j) {
    return atteint[static_cast<std::size_t>(i) * n + j] &&
           atteint[static_cast<std::size_t>(j) * n + i];
  };
  std::vector<int> meilleur;
  std::int64_t meilleuresParties = 0;
  std::vector<char> range(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    if (range[static_cast<std::size_t>(i)] || !lie(i, i)) continue;
    std::vector<int> groupe;
    for (int j = 0; j < n; ++j) {
      if (lie(i, j)) groupe.push_back(j), range[static_cast<std::size_t>(j)] = 1;
    }
    std::int64_t parties = 0;
    for (int a : groupe) {
      for (int b : groupe) parties += v(a, b);
    }
    if (groupe.size() > meilleur.size() ||
        (groupe.size() == meilleur.size() && parties > meilleuresParties)) {
      meilleur = groupe, meilleuresParties = parties;
    }
  }
  return meilleur.size() >= 2 ? meilleur : std::vector<int>();
}

// Rates the group: ratings, intervals and the covariance of the ratings, in natural units
// (zero on the anchor's row and column, when it is one of them).
TMatrice Cote(const TVictoires& v, const std::vector<int>& membres, std::optional<TAncre>& ancre,
              TListe& liste) {
  TGroupe groupe{membres, {}};
  const std::size_t m = groupe.Taille();
  groupe.W.assign(m * m, 0);
  for (std::size_t a = 0; a < m; ++a) {
    for (std::size_t b = 0; b < m; ++b) {
      if (a != b) groupe.W[a * m + b] = static_cast<double>(v(membres[a], membres[b]));
    }
  }
  const std::vector<double> x = groupe.Maximum();
  std::vector<double> g;
  TMatrice f, covariance(m * m, 0);
  groupe.Derivees(x, g, f);

  const auto position =
      ancre ? std::find(membres.begin(), membres.end(), ancre->Joueur) : membres.end();
  if (position == membres.end()) ancre.reset();
  double zero = 0;  // the natural rating that maps to the scale's origin
  if (ancre) {
    // The anchor is known exactly: the others' uncertainty is relative to it.
    const std::size_t k = static_cast<std::size_t>(position - membres.begin());
    const TMatrice reduite = Inverse(Sans(f, m, k), m - 1);
    for (std::size_t a = 0, ra = 0; a < m; ++a) {
      if (a == k) continue;
      for (std::size_t b = 0, rb = 0; b < m; ++b) {
        if (b == k) continue;
        covariance[a * m + b] = reduite[ra * (m - 1) + rb];
        ++rb;
      }
      ++ra;
    }
    zero = x[k] - ancre->Elo * kC;
  } else {
    // Under the constraint of a zero mean: the pseudo-inverse of the information, whose only
    // null direction is the shift of every rating at once.
    const double j = 1.0 / static_cast<double>(m);
    for (double& e : f) e += j;
    covariance = Inverse(f, m);
    for (double& e : covariance) e -= j;
    zero = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(m);
  }
  for (std::size_t a = 0; a < m; ++a) {
    TJoueur& joueur = liste.Joueurs[static_cast<std::size_t>(membres[a])];
    joueur.Statut = TStatut::Cote;
    joueur.Elo = (x[a] - zero) / kC;
    joueur.Marge = kZ95 * std::sqrt(std::max(0.0, covariance[a * m + a])) / kC;
  }
  return covariance;
}

}  // namespace

TListe Calcule(const TVictoires& v, std::optional<TAncre> ancre) {
  const int n = v.Joueurs();
  TListe liste;
  liste.Joueurs.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    TJoueur& joueur = liste.Joueurs[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      joueur.Victoires += v(i, j);
      joueur.Parties += v(i, j) + v(j, i);
    }
    if (joueur.Parties > 0) joueur.Statut = TStatut::SansCote;
  }

  const std::vector<char> atteint = Atteintes(v);
  const auto mene = [&](int i, int j) { return atteint[static_cast<std::size_t>(i) * n + j]; };
  const std::vector<int> noyau = Noyau(v, atteint);
  TMatrice covariance;
  if (!noyau.empty()) covariance = Cote(v, noyau, ancre, liste);
  liste.Ancre = ancre;
  liste.Cotes = static_cast<int>(noyau.size());

  // Outside the rated group, a player stands by how many it leads to through wins, less how
  // many lead to it.
  std::vector<int> rang(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    TJoueur& joueur = liste.Joueurs[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j) {
      if (j != i) rang[static_cast<std::size_t>(i)] += mene(i, j) - mene(j, i);
    }
    if (joueur.Statut != TStatut::SansCote || noyau.empty()) continue;
    if (mene(i, noyau.front())) joueur.Statut = TStatut::PlusInfini;
    if (mene(noyau.front(), i)) joueur.Statut = TStatut::MoinsInfini;
  }
  const auto cle = [&](int i) {
    const TJoueur& j = liste.Joueurs[static_cast<std::size_t>(i)];
    const int classe = j.Statut == TStatut::PlusInfini    ? 0
                       : j.Statut == TStatut::Cote        ? 1
                       : j.Statut == TStatut::MoinsInfini ? 2
                       : j.Statut == TStatut::SansCote    ? 3
                                                          : 4;
    const double score = j.Parties ? static_cast<double>(j.Victoires) / j.Parties : 0;
    return std::make_tuple(classe, j.Statut == TStatut::Cote ? -j.Elo : 0.0,
                           -rang[static_cast<std::size_t>(i)], -score, i);
  };
  liste.Ordre.resize(static_cast<std::size_t>(n));
  std::iota(liste.Ordre.begin(), liste.Ordre.end(), 0);
  std::sort(liste.Ordre.begin(), liste.Ordre.end(), [&](int a, int b) { return cle(a) < cle(b); });

  // Of each rated player over the next: the difference over its standard error, from the
  // covariance of the two ratings.
  const std::size_t m = noyau.size();
  const auto place = [&](int i) {
    return static_cast<std::size_t>(std::find(noyau.begin(), noyau.end(), i) - noyau.begin());
  };
  for (std::size_t k = 0; k + 1 < liste.Ordre.size(); ++k) {
    const int a = liste.Ordre[k], b = liste.Ordre[k + 1];
    const TJoueur &ja = liste.Joueurs[static_cast<std::size_t>(a)],
                  &jb = liste.Joueurs[static_cast<std::size_t>(b)];
    if (ja.Statut != TStatut::Cote || jb.Statut != TStatut::Cote) {
      liste.LOS.push_back(std::nullopt);
      continue;
    }
    const std::size_t pa = place(a), pb = place(b);
    const double variance =
        covariance[pa * m + pa] + covariance[pb * m + pb] - 2 * covariance[pa * m + pb];
    const double z = (ja.Elo - jb.Elo) * kC / std::sqrt(variance);
    liste.LOS.push_back(0.5 * std::erfc(-z / std::sqrt(2.0)));
  }
  return liste;
}

}  // namespace Classement
