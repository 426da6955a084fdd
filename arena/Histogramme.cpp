/*
 * Maps each value to a bucket whose width grows with the value, so counts in a fixed array give
 * approximate quantiles. Ajoute fills buckets and exact totals, and Quantile walks the buckets
 * back to a value.
 */
#include "Histogramme.h"

#include <algorithm>
#include <bit>
#include <cmath>

int THistogramme::Case(std::uint64_t valeur) {
  if (valeur < kSous) return static_cast<int>(valeur);
  const int haut = std::bit_width(valeur) - 1;  // the leading bit, kBits or more
  const int decalage = haut - kBits;
  // Example: 100 has its leading bit at 6, so decalage is 1, and (100 >> 1) & 31 gives 18: bucket
  // 64 + 18 = 82.
  return kSous * (decalage + 1) + static_cast<int>((valeur >> decalage) & (kSous - 1));
}

std::uint64_t THistogramme::Milieu(int c) {
  if (c < kSous) return static_cast<std::uint64_t>(c);
  const int decalage = c / kSous - 1;
  const std::uint64_t bas = static_cast<std::uint64_t>(kSous + c % kSous) << decalage;
  // Bucket 82 spans 100 and 101, so this returns 100 + 1 = 101.
  return bas + ((std::uint64_t{1} << decalage) >> 1);
}

void THistogramme::Ajoute(std::uint64_t valeur) {
  ++FCases[static_cast<std::size_t>(Case(valeur))];
  ++FNombre;
  FMax = std::max(FMax, valeur);
  FTotal += static_cast<long double>(valeur);
}

void THistogramme::Ajoute(const THistogramme& autre) {
  for (std::size_t i = 0; i < FCases.size(); ++i) FCases[i] += autre.FCases[i];
  FNombre += autre.FNombre;
  FMax = std::max(FMax, autre.FMax);
  FTotal += autre.FTotal;
}

double THistogramme::Moyenne() const {
  return FNombre ? static_cast<double>(FTotal / static_cast<long double>(FNombre)) : 0;
}

std::uint64_t THistogramme::Quantile(double q) const {
  if (FNombre == 0) return 0;
  // q = 0.5 over 10 values gives rank 5. The rank is at least 1, so q = 0 yields the first filled
  // bucket.
  const auto rang = std::max<std::uint64_t>(
      1, static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(FNombre))));
  std::uint64_t vus = 0;
  for (std::size_t i = 0; i < FCases.size(); ++i) {
    vus += FCases[i];
    if (vus >= rang) return std::min(Milieu(static_cast<int>(i)), FMax);
  }
  return FMax;
}
