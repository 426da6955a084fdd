/*
 * Turns numbers and statistical estimates into French text, in terminal or page typography.
 * Decimal and Entier do the digit work, with grouping and signs; Pourcent, Elo, Los, H0 and H1
 * build on them. NaN and infinities are caught first and given words. Largeur and Cadre count and
 * cut UTF-8 text so that terminal columns line up.
 */
#include "rapport/Typographie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Typographie {

namespace {

constexpr const char* kFineInsecable = "\u202F";  // between thousands
constexpr const char* kInsecable = "\u00A0";      // before a unit
constexpr const char* kMoins = "\u2212";

// The digits of a whole number, grouped by three on the page.
std::string Groupe(const std::string& chiffres, TTypo typo) {
  // Grouping applies only on the page and only beyond four digits: 1234 stays whole, and 12345
  // becomes "12 345" with a thin space that does not break.
  if (typo == TTypo::Terminal || chiffres.size() <= 4) return chiffres;
  std::string t;
  for (std::size_t i = 0; i < chiffres.size(); ++i) {
    // A separator goes before a digit when the digits from it to the end are a multiple of three.
    // For "1234567" that is before indices 1 and 4: 1 234 567.
    if (i && (chiffres.size() - i) % 3 == 0) t += kFineInsecable;
    t += chiffres[i];
  }
  return t;
}

// "inf" aside, a number without its sign.
std::string SansSigne(double x, int decimales, TTypo typo) {
  // The buffer fits the largest finite double printed in full by %f, about 309 integer digits. The
  // sign is dropped here, and the callers add it.
  char texte[400];
  std::snprintf(texte, sizeof texte, "%.*f", decimales, std::abs(x));
  std::string t = texte;
  const std::size_t point = t.find('.');
  const std::string entiers = t.substr(0, point);
  const std::string reste = point == std::string::npos ? "" : t.substr(point + 1);
  return Groupe(entiers, typo) + (reste.empty() ? "" : (typo == TTypo::Page ? "," : ".") + reste);
}

const char* Moins(TTypo typo) {
  return typo == TTypo::Page ? kMoins : "-";
}

}  // namespace

std::string Decimal(double x, int decimales, TTypo typo) {
  if (std::isnan(x)) return "indéterminé";
  if (std::isinf(x)) return std::string(x > 0 ? "" : Moins(typo)) + "∞";
  // Rounded first, so that a tiny negative value does not print as "-0.0".
  const double echelle = std::pow(10, decimales);
  // −0.04 to one decimal gives round(−0.4) / 10, which is −0.0. That is not below zero, so it
  // prints as "0.0".
  const double arrondi = std::round(x * echelle) / echelle;
  return std::string(arrondi < 0 ? Moins(typo) : "") + SansSigne(arrondi, decimales, typo);
}

std::string Entier(std::int64_t n, TTypo typo) {
  // The magnitude is taken in unsigned arithmetic, so the most negative int64 does not overflow
  // when negated.
  const std::string chiffres = std::to_string(n < 0 ? -static_cast<std::uint64_t>(n) : n);
  return std::string(n < 0 ? Moins(typo) : "") + Groupe(chiffres, typo);
}

std::string Pourcent(double fraction, TTypo typo) {
  if (std::isnan(fraction)) return "indéterminé";
  return Decimal(100 * fraction, 1, typo) + (typo == TTypo::Page ? kInsecable : " ") + "%";
}

std::string Elo(double elo, TTypo typo) {
  if (std::isnan(elo)) return "indéterminé";
  if (std::isinf(elo)) return std::string(elo > 0 ? "+" : Moins(typo)) + "∞";
  const std::string t = Decimal(elo, 1, typo);
  // Zero and positive values get a '+': −0.04 prints as "+0.0".
  return t.starts_with(Moins(typo)) ? t : "+" + t;
}

const char* Unite(Stats::TModele modele) {
  return modele == Stats::TModele::Logistique ? "Elo logistique" : "Elo normalisé";
}

// The cases are checked in order: no games, then an infinite estimate, then no dispersion.
// Estimation shows the interval only when this returns empty.
std::string Indetermination(const Stats::TEstimation& e, bool paires) {
  const std::string quoi = paires ? "paires" : "parties";
  if (e.Manque == Stats::TManque::Parties) {
    return paires ? "aucune paire complète" : "aucune partie";
  }
  if (std::isinf(e.Elo)) {
    return std::string("A a ") + (e.Elo > 0 ? "gagné" : "perdu") + " toutes les " + quoi +
           " : pas de valeur finie";
  }
  if (e.Manque == Stats::TManque::Dispersion) {
    return std::string(std::isnan(e.Elo) ? "sans unité ni intervalle" : "sans intervalle") +
           " : toutes les " + quoi + " ont eu le même score";
  }
  return {};
}

std::string Intervalle(const Stats::TEstimation& e, TTypo typo) {
  // With either bound NaN there is no interval, and the result is empty.
  if (std::isnan(e.EloBas) || std::isnan(e.EloHaut)) return {};
  return std::string("IC 95") + (typo == TTypo::Page ? kInsecable : " ") +
         "% : " + Elo(e.EloBas, typo) + " à " + Elo(e.EloHaut, typo);
}

std::string Estimation(const Stats::TEstimation& e, bool paires, TTypo typo) {
  const std::string pourquoi = Indetermination(e, paires);
  return Elo(e.Elo, typo) + " (" + (pourquoi.empty() ? Intervalle(e, typo) : pourquoi) + ")";
}

std::string Los(double los, TTypo typo) {
  if (std::isnan(los)) return "indéterminée (aucune partie décisive)";
  // Rounded, a likelihood near certainty would read as certainty, which it never is.
  if (los > 0.999) return std::string(">").append(Pourcent(0.999, typo));
  if (los < 0.001) return std::string("<").append(Pourcent(0.001, typo));
  return Pourcent(los, typo);
}

std::string Accorde(std::int64_t n, const std::string& mot, TTypo typo) {
  // In French, 0 and 1 take the singular.
  return Entier(n, typo) + (typo == TTypo::Page ? kInsecable : " ") + mot +
         (n >= 2 || n <= -2 ? "s" : "");
}

std::string Paires(const Stats::TPentanome& p, TTypo typo) {
  static const char* const points[5] = {"0 point", "½ point", "1 point", "1½ point", "2 points"};
  std::string t;
  for (std::size_t i = 0; i < 5; ++i) {
    t += (i ? ", " : "") + Accorde(p.Paires[i], "paire", typo) + " à " + points[i];
  }
  return t;
}

// The wording depends on the sign of Elo0, and only its magnitude is printed, in the model's unit.
std::string H0(const Stats::TSprt& s, TTypo typo) {
  const std::string x = Decimal(std::abs(s.Elo0), 1, typo) + " " + Unite(s.Modele);
  if (s.Elo0 > 0) return "A n'est pas plus fort que B de plus de " + x;
  if (s.Elo0 < 0) return "A est plus faible que B d'au moins " + x;
  return "A n'est pas plus fort que B";
}

std::string H1(const Stats::TSprt& s, TTypo typo) {
  const std::string x = Decimal(std::abs(s.Elo1), 1, typo) + " " + Unite(s.Modele);
  if (s.Elo1 > 0) return "A est plus fort que B d'au moins " + x;
  if (s.Elo1 < 0) return "A n'est pas plus faible que B de plus de " + x;
  return "A est au moins aussi fort que B";
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), that is, one per code point:
// "é" is two bytes and counts as 1.
std::size_t Largeur(const std::string& texte) {
  return static_cast<std::size_t>(
      std::count_if(texte.begin(), texte.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Each pass removes one whole code point from the end. It pops a byte, keeps popping continuation
// bytes, then pops the lead byte if one is left. For "∞" (three bytes) that is two continuation
// bytes and then the lead byte.
std::string Cadre(std::string texte, std::size_t largeur, bool aDroite) {
  while (Largeur(texte) > largeur) {
    do texte.pop_back();
    while (!texte.empty() && (texte.back() & 0xC0) == 0x80);
    if (!texte.empty() && (static_cast<unsigned char>(texte.back()) & 0xC0) == 0xC0) {
      texte.pop_back();
    }
  }
  // After the cut the width is at most largeur, so the subtraction cannot wrap.
  const std::string blanc(largeur - Largeur(texte), ' ');
  return aDroite ? blanc + texte : texte + blanc;
}

}  // namespace Typographie
