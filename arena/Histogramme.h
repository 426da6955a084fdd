#pragma once

#include <array>
#include <cstdint>

// Counts of values in buckets of about 1.6 % of their size, in a fixed space: quantiles of
// millions of thinking times without keeping them. Mean and maximum are exact.
class THistogramme {
 public:
  void Ajoute(std::uint64_t valeur);
  void Ajoute(const THistogramme& autre);

  std::uint64_t Nombre() const { return FNombre; }
  std::uint64_t Max() const { return FMax; }
  double Moyenne() const;
  // The value below which a fraction q of the values lie, to the bucket's precision.
  std::uint64_t Quantile(double q) const;

 private:
  static constexpr int kBits = 5;  // the bits kept below the leading one
  static constexpr int kSous = 1 << kBits;
  static int Case(std::uint64_t valeur);
  static std::uint64_t Milieu(int c);

  std::array<std::uint64_t, kSous*(64 - kBits + 1)> FCases{};
  std::uint64_t FNombre = 0, FMax = 0;
  long double FTotal = 0;
};
