#include "stats/Classement.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "stats/Stats.h"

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

// The tiers: the players with games grouped by chains of wins both ways, each group once.
std::vector<std::vector<int>> Groupes(const TListe& liste, const std::vector<char>& atteint) {
  const int n = static_cast<int>(liste.Joueurs.size());
  std::vector<std::vector<int>> groupes;
  std::vector<char> range(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    if (range[static_cast<std::size_t>(i)] ||
        liste.Joueurs[static_cast<std::size_t>(i)].Statut == TStatut::SansPartie) {
      continue;
    }
    std::vector<int> groupe = {i};
    range[static_cast<std::size_t>(i)] = 1;
    for (int j = i + 1; j < n; ++j) {
      if (atteint[static_cast<std::size_t>(i) * n + j] &&
          atteint[static_cast<std::size_t>(j) * n + i]) {
        groupe.push_back(j), range[static_cast<std::size_t>(j)] = 1;
      }
    }
    groupes.push_back(std::move(groupe));
  }
  return groupes;
}

// The tiers in the order of the wins between them: a tier comes once every tier that leads to
// it has; among those free to come, the one that leads to the most, then the best score.
std::vector<std::vector<int>> Ordonne(std::vector<std::vector<int>> groupes, const TListe& liste,
                                      const std::vector<char>& atteint) {
  const int n = static_cast<int>(liste.Joueurs.size());
  const auto mene = [&](const std::vector<int>& p, const std::vector<int>& q) {
    return atteint[static_cast<std::size_t>(p.front()) * n + q.front()] != 0;
  };
  const auto score = [&](const std::vector<int>& p) {
    std::int64_t v = 0, parties = 0;
    for (int i : p)
      v += liste.Joueurs[static_cast<std::size_t>(i)].Victoires,
          parties += liste.Joueurs[static_cast<std::size_t>(i)].Parties;
    return parties ? static_cast<double>(v) / static_cast<double>(parties) : 0.0;
  };
  std::vector<std::vector<int>> ordre;
  while (!groupes.empty()) {
    std::size_t choisi = groupes.size();
    std::tuple<int, double> meilleur{-1, 0};
    for (std::size_t g = 0; g < groupes.size(); ++g) {
      const bool libre = std::none_of(groupes.begin(), groupes.end(), [&](const auto& autre) {
        return &autre != &groupes[g] && mene(autre, groupes[g]);
      });
      if (!libre) continue;
      int menes = 0;
      for (const auto& autre : groupes) menes += &autre != &groupes[g] && mene(groupes[g], autre);
      const std::tuple<int, double> cle{menes, score(groupes[g])};
      if (choisi == groupes.size() || cle > meilleur) choisi = g, meilleur = cle;
    }
    ordre.push_back(std::move(groupes[choisi]));
    groupes.erase(groupes.begin() + static_cast<std::ptrdiff_t>(choisi));
  }
  return ordre;
}

// A tier's ratings as they were computed: its members in that order, and their covariance.
struct TCotation {
  std::vector<int> Membres;
  TMatrice Covariance;

  // The likelihood that a is stronger than b, both of the tier: their difference over its
  // standard error.
  double LOS(const TListe& l, int a, int b) const {
    const std::size_t m = Membres.size();
    const auto place = [this](int i) {
      return static_cast<std::size_t>(std::find(Membres.begin(), Membres.end(), i) -
                                      Membres.begin());
    };
    const std::size_t pa = place(a), pb = place(b);
    const double variance =
        Covariance[pa * m + pa] + Covariance[pb * m + pb] - 2 * Covariance[pa * m + pb];
    const double ecart =
        l.Joueurs[static_cast<std::size_t>(a)].Elo - l.Joueurs[static_cast<std::size_t>(b)].Elo;
    if (variance <= 0) return 0.5;
    return 0.5 * std::erfc(-ecart * kC / std::sqrt(variance) / std::sqrt(2.0));
  }
};

// separe[a * n + b]: the data puts a above b at 95 %, directly or through a chain of such steps.
std::vector<char> Separations(const TVictoires& v, const TListe& liste,
                              const std::vector<TCotation>& cotations) {
  const int n = v.Joueurs();
  const auto k = [n](int a, int b) { return static_cast<std::size_t>(a) * n + b; };
  std::vector<char> separe(static_cast<std::size_t>(n) * n, 0);
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      const TJoueur &ja = liste.Joueurs[static_cast<std::size_t>(a)],
                    &jb = liste.Joueurs[static_cast<std::size_t>(b)];
      if (a == b || ja.Palier < 0 || jb.Palier < 0) continue;
      if (ja.Palier == jb.Palier) {
        // In a tier, by the model; across tiers, by their games alone, all won by the one
        // above.
        separe[k(a, b)] =
            ja.Statut == TStatut::Cote &&
            cotations[static_cast<std::size_t>(ja.Palier)].LOS(liste, a, b) >= kSepare;
      } else if (v(b, a) == 0 && v(a, b) > 0) {
        separe[k(a, b)] = Stats::LOS({v(a, b), 0, 0}) >= kSepare;
      }
    }
  }
  for (int m = 0; m < n; ++m) {
    for (int a = 0; a < n; ++a) {
      if (!separe[k(a, m)]) continue;
      for (int b = 0; b < n; ++b) separe[k(a, b)] = separe[k(a, b)] || separe[k(m, b)];
    }
  }
  return separe;
}

// Each player's range from the separations; players of equal results share the widest.
void Rangs(TListe& liste, const std::vector<char>& separe) {
  const int n = static_cast<int>(liste.Joueurs.size());
  // Among the players that have played: one without games stands nowhere yet.
  const int joue = static_cast<int>(
      std::count_if(liste.Joueurs.begin(), liste.Joueurs.end(),
                    [](const TJoueur& j) { return j.Statut != TStatut::SansPartie; }));
  for (int i = 0; i < n; ++i) {
    TJoueur& j = liste.Joueurs[static_cast<std::size_t>(i)];
    if (j.Statut == TStatut::SansPartie) continue;
    int dessus = 0, dessous = 0;
    for (int autre = 0; autre < n; ++autre) {
      dessus += separe[static_cast<std::size_t>(autre) * n + i];
      dessous += separe[static_cast<std::size_t>(i) * n + autre];
    }
    j.RangMin = 1 + dessus;
    j.RangMax = joue - dessous;
  }
  const auto egaux = [](const TJoueur& a, const TJoueur& b) {
    return a.Palier == b.Palier && a.Statut == TStatut::Cote && std::abs(a.Elo - b.Elo) < 1e-6;
  };
  for (std::size_t debut = 0; debut < liste.Ordre.size();) {
    std::size_t fin = debut + 1;
    TJoueur& premier = liste.Joueurs[static_cast<std::size_t>(liste.Ordre[debut])];
    int bas = premier.RangMin, haut = premier.RangMax;
    while (fin < liste.Ordre.size() &&
           egaux(premier, liste.Joueurs[static_cast<std::size_t>(liste.Ordre[fin])])) {
      const TJoueur& j = liste.Joueurs[static_cast<std::size_t>(liste.Ordre[fin++])];
      bas = std::min(bas, j.RangMin), haut = std::max(haut, j.RangMax);
    }
    for (std::size_t k = debut; k < fin; ++k) {
      TJoueur& j = liste.Joueurs[static_cast<std::size_t>(liste.Ordre[k])];
      j.RangMin = bas, j.RangMax = haut;
    }
    debut = fin;
  }
}

// Which tiers lead to which.
void Liens(TListe& liste, const std::vector<char>& atteint) {
  const std::size_t n = liste.Joueurs.size();
  for (std::size_t p = 0; p < liste.Paliers.size(); ++p) {
    for (std::size_t q = 0; q < liste.Paliers.size(); ++q) {
      const int a = liste.Paliers[p].Membres.front(), b = liste.Paliers[q].Membres.front();
      if (p != q && atteint[static_cast<std::size_t>(a) * n + static_cast<std::size_t>(b)]) {
        liste.Paliers[p].Dessous.push_back(static_cast<int>(q));
        liste.Paliers[q].Dessus.push_back(static_cast<int>(p));
      }
    }
  }
}

}  // namespace

std::string Rang(const TJoueur& j) {
  if (j.RangMin <= 0) return "";
  return j.RangMin == j.RangMax ? std::to_string(j.RangMin)
                                : std::to_string(j.RangMin) + "–" + std::to_string(j.RangMax);
}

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
    if (joueur.Parties > 0) joueur.Statut = TStatut::Seul;
  }
  const std::vector<char> atteint = Atteintes(v);
  std::vector<TCotation> cotations;
  for (std::vector<int>& groupe : Ordonne(Groupes(liste, atteint), liste, atteint)) {
    for (int i : groupe) {
      liste.Joueurs[static_cast<std::size_t>(i)].Palier = static_cast<int>(liste.Paliers.size());
    }
    TCotation cotation{groupe, {}};
    if (groupe.size() >= 2) {
      std::optional<TAncre> ici = ancre;
      cotation.Covariance = Cote(v, groupe, ici, liste);
      if (ici) liste.Ancre = ici;
      liste.Cotes += static_cast<int>(groupe.size());
    }
    // Best first, by rating; the first index between equals.
    std::stable_sort(groupe.begin(), groupe.end(), [&liste](int a, int b) {
      return liste.Joueurs[static_cast<std::size_t>(a)].Elo >
             liste.Joueurs[static_cast<std::size_t>(b)].Elo + 1e-6;
    });
    liste.Ordre.insert(liste.Ordre.end(), groupe.begin(), groupe.end());
    liste.Paliers.push_back({std::move(groupe), {}, {}});
    cotations.push_back(std::move(cotation));
  }
  for (int i = 0; i < n; ++i) {
    if (liste.Joueurs[static_cast<std::size_t>(i)].Statut == TStatut::SansPartie) {
      liste.Ordre.push_back(i);
    }
  }
  Liens(liste, atteint);
  Rangs(liste, Separations(v, liste, cotations));
  for (std::size_t r = 0; r + 1 < liste.Ordre.size(); ++r) {
    const int a = liste.Ordre[r], b = liste.Ordre[r + 1];
    const TJoueur &ja = liste.Joueurs[static_cast<std::size_t>(a)],
                  &jb = liste.Joueurs[static_cast<std::size_t>(b)];
    const bool cotes = ja.Statut == TStatut::Cote && jb.Statut == TStatut::Cote;
    liste.LOS.push_back(
        cotes && ja.Palier == jb.Palier
            ? std::optional<double>(cotations[static_cast<std::size_t>(ja.Palier)].LOS(liste, a, b))
            : std::nullopt);
  }
  return liste;
}

}  // namespace Classement
