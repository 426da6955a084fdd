/*
 * Counts unsigned values in buckets, exact below kSous and of doubling width above, with count,
 * minimum, maximum and total alongside, so quantiles and log-scaled bars come from the buckets
 * alone.
 */
#include "stats/Histogramme.h"

#include <algorithm>
#include <bit>
#include <cmath>

// Past kSous the index rises kSous buckets per leading-bit position, then by the masked bits under
// that offset.
int THistogramme::Case(std::uint64_t valeur) {
  if (valeur < kSous) return static_cast<int>(valeur);
  const int haut = std::bit_width(valeur) - 1;  // the leading bit, kBits or more
  const int decalage = haut - kBits;
  return kSous * (decalage + 1) + static_cast<int>((valeur >> decalage) & (kSous - 1));
}

std::uint64_t THistogramme::Debut(int c) {
  if (c < kSous) return static_cast<std::uint64_t>(c);
  return static_cast<std::uint64_t>(kSous + c % kSous) << (c / kSous - 1);
}

// A bucket at or above kSous spans 2^(c / kSous − 1) values, so widths double every kSous buckets.
std::uint64_t THistogramme::Fin(int c) {
  return Debut(c) + (c < kSous ? 1 : std::uint64_t{1} << (c / kSous - 1));
}

std::uint64_t THistogramme::Milieu(int c) {
  return Debut(c) + (Fin(c) - Debut(c)) / 2;
}

void THistogramme::Ajoute(std::uint64_t valeur) {
  ++FCases[static_cast<std::size_t>(Case(valeur))];
  // The first value sets FMin outright, so FMin's prior contents never count.
  FMin = FNombre ? std::min(FMin, valeur) : valeur;
  ++FNombre;
  FMax = std::max(FMax, valeur);
  FTotal += static_cast<long double>(valeur);
}

void THistogramme::Ajoute(const THistogramme& autre) {
  if (autre.FNombre == 0) return;
  for (std::size_t i = 0; i < FCases.size(); ++i) FCases[i] += autre.FCases[i];
  FMin = FNombre ? std::min(FMin, autre.FMin) : autre.FMin;
  FNombre += autre.FNombre;
  FMax = std::max(FMax, autre.FMax);
  FTotal += autre.FTotal;
}

double THistogramme::Moyenne() const {
  return FNombre ? static_cast<double>(FTotal / static_cast<long double>(FNombre)) : 0;
}

std::uint64_t THistogramme::Quantile(double q) const {
  if (FNombre == 0) return 0;
  // Rank ceil(q·N), at least 1: with N = 10 and q = 0.5, the first bucket whose running count
  // reaches 5; its middle is clamped into [FMin, FMax].
  const auto rang = std::max<std::uint64_t>(
      1, static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(FNombre))));
  std::uint64_t vus = 0;
  for (std::size_t i = 0; i < FCases.size(); ++i) {
    vus += FCases[i];
    if (vus >= rang) return std::clamp(Milieu(static_cast<int>(i)), FMin, FMax);
  }
  return FMax;
}

std::vector<THistogramme::TBarre> THistogramme::Barres(int nombre, std::uint64_t plafond) const {
  if (FNombre == 0 || nombre < 1) return {};
  int premiere = 0, derniere = static_cast<int>(FCases.size()) - 1;
  while (FCases[static_cast<std::size_t>(premiere)] == 0) ++premiere;
  // Trailing buckets starting above plafond are dropped, but never the first non-empty one.
  while (derniere > premiere &&
         (FCases[static_cast<std::size_t>(derniere)] == 0 || Debut(derniere) > plafond)) {
    --derniere;
  }
  // bas is at least 1 so the logarithm exists when bucket 0 is first, and haut at least 1.01·bas
  // keeps the step positive for a single bucket.
  const double bas = static_cast<double>(std::max<std::uint64_t>(1, Debut(premiere)));
  const double haut = std::max(bas * 1.01, static_cast<double>(std::min(Fin(derniere), FMax + 1)));
  const double pas = std::log(haut / bas) / nombre;
  std::vector<TBarre> barres(static_cast<std::size_t>(nombre));
  for (int k = 0; k < nombre; ++k) {
    barres[static_cast<std::size_t>(k)].Bas = bas * std::exp(pas * k);
    barres[static_cast<std::size_t>(k)].Haut = bas * std::exp(pas * (k + 1));
  }
  for (int c = premiere; c <= derniere; ++c) {
    const double milieu = std::max(bas, static_cast<double>(Milieu(c)));
    // Each bucket's whole count goes to the bar holding its middle, clamped into range.
    const int k = std::clamp(static_cast<int>(std::log(milieu / bas) / pas), 0, nombre - 1);
    barres[static_cast<std::size_t>(k)].Nombre += FCases[static_cast<std::size_t>(c)];
  }
  return barres;
}
