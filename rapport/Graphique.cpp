/*
 * Draws SVG charts from a TTrace. TRepere2D turns values into picture coordinates inside fixed
 * margins, on linear or logarithmic axes. Courbes draws the frame and grid, then each series'
 * band, then the marks, and finally the lines, so the lines sit on top. Barres draws the frame,
 * then the bars, then the marks. Echappe, Etiquette and Graduations are also used by the report's
 * other pages.
 */
#include "rapport/Graphique.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Graphique {

namespace {

// The room around the plotting area, for the axes' numbers and titles.
constexpr double kGauche = 64, kDroite = 18, kHaut = 14, kBas = 46;

// Coordinates are written to one decimal, which is enough for the picture.
std::string Nombre(double x) {
  char texte[32];
  std::snprintf(texte, sizeof texte, "%.1f", x);
  return texte;
}

// Where values land in the picture.
class TRepere2D {
 public:
  // FT is a reference to the trace, so a TRepere2D lives only while the trace it was built from
  // does; Courbes and Barres build it locally.
  explicit TRepere2D(const TTrace& t)
      : FT(t), FLargeur(t.Largeur - kGauche - kDroite), FHauteur(t.Hauteur - kHaut - kBas) {}

  double X(double x) const { return kGauche + FLargeur * Part(FT.X, x); }
  // SVG's y grows downward, so the fraction is flipped: the axis's minimum lands at Bas(), its
  // maximum at Haut().
  double Y(double y) const { return kHaut + FHauteur * (1 - Part(FT.Y, y)); }
  double Gauche() const { return kGauche; }
  double Droite() const { return kGauche + FLargeur; }
  double Haut() const { return kHaut; }
  double Bas() const { return kHaut + FHauteur; }

 private:
  // Where a value falls between the axis's ends, from 0 to 1; an infinite one at its end.
  static double Part(const TAxe& axe, double v) {
    // NaN lands at the axis's start; infinities and values outside the range are clamped to its
    // ends.
    if (std::isnan(v)) return 0;
    double bas = axe.Min, haut = axe.Max;
    if (axe.Logarithmique) {
      bas = std::log10(bas), haut = std::log10(haut);
      // On a log axis, a zero or negative value goes to the bottom end.
      v = v > 0 ? std::log10(v) : bas;
    }
    // An axis with no span, or a NaN bound, puts every value in the middle.
    if (!(haut > bas)) return 0.5;
    return std::clamp((v - bas) / (haut - bas), 0.0, 1.0);
  }

  const TTrace& FT;
  double FLargeur, FHauteur;
};

// Powers of ten, and their doubles and fives while the axis spans few of them.
std::vector<double> GraduationsLog(double min, double max) {
  std::vector<double> g;
  // Fine ticks only for spans up to 10^2.5: from 1 to 100 gives 1, 2, 5, 10, 20, 50, 100; from 1
  // to 10000 gives only the powers of ten.
  const bool fines = std::log10(max / min) <= 2.5;
  for (double puissance = std::pow(10, std::floor(std::log10(min))); puissance <= max;
       puissance *= 10) {
    for (double m : {1.0, 2.0, 5.0}) {
      if (m > 1 && !fines) break;
      if (m * puissance >= min && m * puissance <= max) g.push_back(m * puissance);
    }
  }
  return g;
}

std::string Ligne(double x1, double y1, double x2, double y2, const std::string& classe) {
  return "<line class=\"" + classe + "\" x1=\"" + Nombre(x1) + "\" y1=\"" + Nombre(y1) +
         "\" x2=\"" + Nombre(x2) + "\" y2=\"" + Nombre(y2) + "\"/>";
}

std::string Texte(double x, double y, const std::string& ancre, const std::string& texte,
                  const std::string& classe = "") {
  return "<text x=\"" + Nombre(x) + "\" y=\"" + Nombre(y) + "\" text-anchor=\"" + ancre + "\"" +
         (classe.empty() ? "" : " class=\"" + classe + "\"") + ">" + Echappe(texte) + "</text>";
}

// The frame, the grid at round values, their numbers and the axes' titles.
std::string Axes(const TTrace& t, const TRepere2D& r) {
  std::string svg;
  const auto graduations = [](const TAxe& axe, int environ) {
    return axe.Logarithmique ? GraduationsLog(axe.Min, axe.Max)
                             : Graduations(axe.Min, axe.Max, environ, axe.Entier ? 1 : 0);
  };
  // About one graduation per 110 units of width, and per 50 of height.
  const auto vx = graduations(t.X, std::max(3, static_cast<int>(t.Largeur / 110)));
  const auto vy = graduations(t.Y, std::clamp(static_cast<int>(t.Hauteur / 50), 3, 6));
  for (double v : vx) {
    svg += Ligne(r.X(v), r.Haut(), r.X(v), r.Bas(), "grille");
    svg += Texte(r.X(v), r.Bas() + 16, "middle", Etiquette(v));
  }
  for (double v : vy) {
    svg += Ligne(r.Gauche(), r.Y(v), r.Droite(), r.Y(v), "grille");
    svg += Texte(r.Gauche() - 6, r.Y(v) + 4, "end", Etiquette(v));
  }
  svg += "<rect class=\"cadre\" x=\"" + Nombre(r.Gauche()) + "\" y=\"" + Nombre(r.Haut()) +
         "\" width=\"" + Nombre(r.Droite() - r.Gauche()) + "\" height=\"" +
         Nombre(r.Bas() - r.Haut()) + "\"/>";
  svg += Texte((r.Gauche() + r.Droite()) / 2, t.Hauteur - 6, "middle", t.X.Titre, "titre-axe");
  // The y title is turned a quarter turn around the point 14 units from the left, halfway down the
  // plot.
  svg += "<text class=\"titre-axe\" text-anchor=\"middle\" transform=\"translate(14 " +
         Nombre((r.Haut() + r.Bas()) / 2) + ") rotate(-90)\">" + Echappe(t.Y.Titre) + "</text>";
  return svg;
}

std::string Reperes(const TTrace& t, const TRepere2D& r) {
  std::string svg;
  for (const TRepere& h : t.Horizontaux) {
    const double y = r.Y(h.Valeur);
    svg += Ligne(r.Gauche(), y, r.Droite(), y, "repere " + h.Classe);
    if (h.Texte.empty()) continue;
    // At the left, where curves that start from the middle leave room; on the side asked
    // for, unless that leaves the plot.
    const bool dessous = h.Dessous ? y + 14 <= r.Bas() - 2 : y - 5 < r.Haut() + 10;
    svg +=
        Texte(r.Gauche() + 6, dessous ? y + 14 : y - 5, "start", h.Texte, "etiquette " + h.Classe);
  }
  // One row each, so that close marks keep their labels apart; on the line's right, unless
  // that runs out of the plot.
  double rangee = r.Haut() + 14;
  for (const TRepere& v : t.Verticaux) {
    const double x = r.X(v.Valeur);
    // Labels go right of lines in the left 70 % of the plot and left of the others; notes use 60
    // %.
    const bool aDroite = x < r.Gauche() + 0.7 * (r.Droite() - r.Gauche());
    svg += Ligne(x, r.Haut(), x, r.Bas(), "repere " + v.Classe);
    svg += Texte(aDroite ? x + 4 : x - 4, rangee, aDroite ? "start" : "end", v.Texte,
                 "etiquette " + v.Classe);
    rangee += 15;
  }
  for (const TNote& n : t.Notes) {
    const double x = r.X(n.X), y = r.Y(n.Y);
    const bool aDroite = x < r.Gauche() + 0.6 * (r.Droite() - r.Gauche());
    svg += Texte(aDroite ? x + 4 : x - 4, n.Dessous ? std::min(y + 16, r.Bas() - 4) : y - 6,
                 aDroite ? "start" : "end", n.Texte, "etiquette " + n.Classe);
  }
  return svg;
}

std::string Debut(const TTrace& t) {
  return "<svg class=\"graphique\" viewBox=\"0 0 " + Nombre(t.Largeur) + " " + Nombre(t.Hauteur) +
         "\" role=\"img\" aria-label=\"" + Echappe(t.Titre) + "\"><title>" + Echappe(t.Titre) +
         "</title>";
}

// Appends a step of a path: M (move) or L (line) to the point.
void Pas(std::string& d, char commande, double x, double y) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%c%.1f %.1f", commande, x, y);
  d += texte;
}

// The band over each run of points where both bounds have a value.
std::string Bande(const TSerie& s, const TRepere2D& r) {
  std::string d;
  // A NaN in either bound breaks the band. Each run becomes its own closed shape, along the top
  // forwards and back along the bottom.
  for (std::size_t debut = 0; debut < s.X.size();) {
    const auto valable = [&s](std::size_t i) {
      return !std::isnan(s.Bas[i]) && !std::isnan(s.Haut[i]);
    };
    if (!valable(debut)) {
      ++debut;
      continue;
    }
    std::size_t fin = debut;
    while (fin < s.X.size() && valable(fin)) ++fin;
    for (std::size_t i = debut; i < fin; ++i)
      Pas(d, i == debut ? 'M' : 'L', r.X(s.X[i]), r.Y(s.Haut[i]));
    // Counts down from fin-1 to debut, so the outline closes back towards the run's first point.
    for (std::size_t i = fin; i-- > debut;) Pas(d, 'L', r.X(s.X[i]), r.Y(s.Bas[i]));
    d += "Z";
    debut = fin;
  }
  return d.empty() ? "" : "<path class=\"bande " + s.Classe + "\" d=\"" + d + "\"/>";
}

std::string Trait(const TSerie& s, const TRepere2D& r) {
  std::string d;
  // A NaN in Y breaks the line: the next valid point starts with M, not L.
  bool coupe = true;
  for (std::size_t i = 0; i < s.X.size(); ++i) {
    if (std::isnan(s.Y[i])) {
      coupe = true;
      continue;
    }
    Pas(d, coupe ? 'M' : 'L', r.X(s.X[i]), r.Y(s.Y[i]));
    coupe = false;
  }
  return d.empty() ? "" : "<path class=\"trait " + s.Classe + "\" d=\"" + d + "\"/>";
}

}  // namespace

// The five characters that end a text or an attribute value are replaced, so the result fits
// inside both.
std::string Echappe(const std::string& texte) {
  std::string sur;
  for (char c : texte) {
    switch (c) {
      case '&':
        sur += "&amp;";
        break;
      case '<':
        sur += "&lt;";
        break;
      case '>':
        sur += "&gt;";
        break;
      case '"':
        sur += "&quot;";
        break;
      case '\'':
        sur += "&#39;";
        break;
      default:
        sur += c;
    }
  }
  return sur;
}

std::string Etiquette(double x) {
  // Tiny values show as 0, never as "−0". Example: 12345.5 gives "12345.5", whose point sits at 5,
  // so a narrow no-break space comes before index 2: "12 345,5". 1000 stays "1000".
  const double v = std::abs(x) < 1e-9 ? 0.0 : x;
  char texte[32];
  std::snprintf(texte, sizeof texte, "%.10g", std::abs(v));
  const std::string chiffres = texte;
  const std::size_t point = std::min(chiffres.find('.'), chiffres.size());
  std::string t;
  if (v < 0) t.append("\u2212");
  // Grouped by three past four digits: "1000", "10 000".
  for (std::size_t i = 0; i < point; ++i) {
    if (i > 0 && point > 4 && (point - i) % 3 == 0) t.append("\u202F");
    t.push_back(chiffres[i]);
  }
  if (point < chiffres.size()) t.append(",").append(chiffres, point + 1);
  return t;
}

std::vector<double> Graduations(double min, double max, int environ, double pasMin) {
  // An empty, reversed or non-finite span gives only its minimum.
  if (!(max > min) || !std::isfinite(max - min)) return {min};
  // Example: 0 to 1000, about 4 ticks: brut 250, power 100, steps 100 and 200 are too small, 500
  // fits, giving 0, 500 and 1000. Integer axes pass pasMin 1, so their step is never under 1.
  const double brut = std::max((max - min) / std::max(1, environ), pasMin);
  const double puissance = std::pow(10, std::floor(std::log10(brut)));
  double pas = puissance;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    pas = m * puissance;
    if (pas >= brut) break;
  }
  std::vector<double> g;
  // A tolerance of 1e-9 step keeps the maximum despite rounding, and a value that rounding leaves
  // near zero is written as exactly 0.
  for (double v = std::ceil(min / pas) * pas; v <= max + pas * 1e-9; v += pas) {
    g.push_back(std::abs(v) < pas * 1e-9 ? 0 : v);
  }
  return g;
}

std::string Courbes(const TTrace& t) {
  const TRepere2D r(t);
  std::string svg = Debut(t) + Axes(t, r);
  for (const TSerie& s : t.Series) {
    // Bands come first, so the marks and the lines are drawn over them.
    if (!s.Bas.empty()) svg += Bande(s, r);
  }
  svg += Reperes(t, r);
  for (const TSerie& s : t.Series) svg += Trait(s, r);
  return svg + "</svg>";
}

std::string Barres(const TTrace& t, const std::vector<TBarre>& barres, const std::string& classe) {
  const TRepere2D r(t);
  std::string svg = Debut(t) + Axes(t, r);
  for (const TBarre& b : barres) {
    // Bars of zero or negative height are skipped; each bar is at least 1 unit wide, with 1 unit
    // removed as a gap from its neighbour.
    if (b.Hauteur <= 0) continue;
    const double x = r.X(b.Bas), y = r.Y(b.Hauteur);
    svg += "<rect class=\"barre " + classe + "\" x=\"" + Nombre(x) + "\" y=\"" + Nombre(y) +
           "\" width=\"" + Nombre(std::max(1.0, r.X(b.Haut) - x - 1)) + "\" height=\"" +
           Nombre(r.Bas() - y) + "\"/>";
  }
  return svg + Reperes(t, r) + "</svg>";
}

}  // namespace Graphique
