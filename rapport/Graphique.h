#pragma once

#include <string>
#include <vector>

// Plots as inline SVG, for a page that fetches nothing: curves with a band and horizontal
// marks, and histograms on a logarithmic axis. Colours and type come from the page's style
// through the classes named here. Values beyond an axis, infinite ones too, are drawn at its
// edge; a point without a value (NaN) is left out. Numbers are written the French way.
namespace Graphique {

// Text made safe inside HTML or SVG, as an element's content or an attribute's value.
std::string Echappe(const std::string& texte);

// Round steps for an axis from `min` to `max`: 1, 2 or 5 times a power of ten, about
// `environ` of them, and none finer than `pasMin` when it is given.
std::vector<double> Graduations(double min, double max, int environ, double pasMin = 0);
// A graduation as French readers write it: "0,5", "−2", "1 000" (a thin space that does not
// break).
std::string Etiquette(double x);

struct TAxe {
  double Min = 0, Max = 1;
  std::string Titre;
  bool Logarithmique = false;  // Min above 0
  bool Entier = false;         // only whole numbers are graduated
};

// A line through the points, with a band from Bas to Haut around it when they are given.
// The line breaks where Y has no value; the band is left out where either bound has none.
struct TSerie {
  std::vector<double> X, Y, Bas, Haut;
  std::string Classe;
};

// A straight line across the plot at one value, with its label: a horizontal one's at the
// plot's left, above the line unless Dessous.
struct TRepere {
  double Valeur = 0;
  std::string Texte, Classe;
  bool Dessous = false;
};

// A text at a point of the plot, beside it: below it when Dessous, on its right unless that
// runs out of the plot.
struct TNote {
  double X = 0, Y = 0;
  std::string Texte, Classe;
  bool Dessous = false;
};

struct TTrace {
  std::string Titre;  // what a reader without the picture is told
  double Largeur = 900, Hauteur = 320;
  TAxe X, Y;
  std::vector<TSerie> Series;
  std::vector<TRepere> Horizontaux;  // at Y values
  std::vector<TRepere> Verticaux;    // at X values
  std::vector<TNote> Notes;
};

// Bars from Bas to Haut on X, Hauteur high on Y.
struct TBarre {
  double Bas = 0, Haut = 0, Hauteur = 0;
};

std::string Courbes(const TTrace& trace);
std::string Barres(const TTrace& trace, const std::vector<TBarre>& barres,
                   const std::string& classe);

}  // namespace Graphique
