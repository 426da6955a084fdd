#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Counts of values in buckets at most 1/32 of their size wide, in a fixed space: quantiles of
// millions of thinking times without keeping them. Mean, minimum and maximum are exact.
class THistogramme {
 public:
  void Ajoute(std::uint64_t valeur);
  void Ajoute(const THistogramme& autre);

  std::uint64_t Nombre() const { return FNombre; }
  std::uint64_t Min() const { return FMin; }
  std::uint64_t Max() const { return FMax; }
  double Moyenne() const;
  // The value below which a fraction q of the values lie: the middle of its bucket, within
  // kPrecision of it, and never outside the values seen.
  std::uint64_t Quantile(double q) const;
  static constexpr double kPrecision = 1.0 / 64;  // half a bucket, relative

  // The counts regrouped into `nombre` bars of equal width on a logarithmic scale, from the
  // smallest value seen to the largest up to `plafond`, each bucket in the bar that holds its
  // middle; the values past `plafond` are left out.
  struct TBarre {
    double Bas = 0, Haut = 0;  // the values from Bas up to Haut
    std::uint64_t Nombre = 0;
  };
  std::vector<TBarre> Barres(int nombre, std::uint64_t plafond) const;

 private:
  static constexpr int kBits = 5;  // the bits kept below the leading one
  static constexpr int kSous = 1 << kBits;
  static int Case(std::uint64_t valeur);
  static std::uint64_t Milieu(int c);
  static std::uint64_t Debut(int c);  // its smallest value
  static std::uint64_t Fin(int c);    // one past its largest

  std::array<std::uint64_t, kSous*(64 - kBits + 1)> FCases{};
  std::uint64_t FNombre = 0, FMin = 0, FMax = 0;
  long double FTotal = 0;
};
