#pragma once

#include <array>
#include <bit>
#include <cstdint>

// A set of squares: bit column * 7 + row, the byte order of the board.
namespace Ferrox {

using Bitboard = std::uint64_t;

constexpr int Side = 7;
constexpr int Squares = Side * Side;
constexpr Bitboard Full = (Bitboard{1} << Squares) - 1;

constexpr Bitboard Bit(int square) {
  return Bitboard{1} << square;
}

namespace detail {

constexpr Bitboard Rows(int first, int last) {
  Bitboard b = 0;
  for (int c = 0; c < Side; ++c) {
    for (int r = first; r <= last; ++r) b |= Bit(c * Side + r);
  }
  return b;
}

// The squares within distance d on both axes, cut at the edges, the centre excluded.
constexpr std::array<Bitboard, Squares> Blocks(int d) {
  std::array<Bitboard, Squares> t{};
  for (int s = 0; s < Squares; ++s) {
    const int c = s / Side, r = s % Side;
    for (int bc = c - d; bc <= c + d; ++bc) {
      for (int br = r - d; br <= r + d; ++br) {
        if (bc >= 0 && bc < Side && br >= 0 && br < Side && (bc != c || br != r)) {
          t[s] |= Bit(bc * Side + br);
        }
      }
    }
  }
  return t;
}

}  // namespace detail

// Ring1: the eight neighbours (copy sources, converted pieces). Reach2: everything within
// two columns and two rows. Ring2 = Reach2 without Ring1 (jump sources).
inline constexpr std::array<Bitboard, Squares> Ring1 = detail::Blocks(1);
inline constexpr std::array<Bitboard, Squares> Reach2 = detail::Blocks(2);
inline constexpr std::array<Bitboard, Squares> Ring2 = [] {
  std::array<Bitboard, Squares> t{};
  for (int s = 0; s < Squares; ++s) t[s] = Reach2[s] & ~Ring1[s];
  return t;
}();

// Shifting by one bit moves along a column; the masks stop a row from spilling into the
// next column.
inline constexpr Bitboard RowsFrom1 = detail::Rows(1, 6);
inline constexpr Bitboard RowsTo5 = detail::Rows(0, 5);
inline constexpr Bitboard RowsFrom2 = detail::Rows(2, 6);
inline constexpr Bitboard RowsTo4 = detail::Rows(0, 4);

// Every square within one step of b, b included.
constexpr Bitboard Dilate1(Bitboard b) {
  const Bitboard col = b | ((b << 1) & RowsFrom1) | ((b >> 1) & RowsTo5);
  return (col | (col << Side) | (col >> Side)) & Full;
}

// Every square within two columns and two rows of b, b included.
constexpr Bitboard Dilate2(Bitboard b) {
  const Bitboard col = b | ((b << 1) & RowsFrom1) | ((b >> 1) & RowsTo5) | ((b << 2) & RowsFrom2) |
                       ((b >> 2) & RowsTo4);
  return (col | (col << Side) | (col >> Side) | (col << 2 * Side) | (col >> 2 * Side)) & Full;
}

// Counting squares is the search's most frequent step. Where the system picks a version at
// load time, the functions that count come in two: one for processors with the popcnt
// instruction, and one for the others.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__POPCNT__)
#define FERROX_COMPTE_VITE __attribute__((target_clones("popcnt", "default")))
#else
#define FERROX_COMPTE_VITE
#endif

constexpr int Count(Bitboard b) {
  return std::popcount(b);
}

// The lowest square of a non-empty set, removed from it.
constexpr int PopLowest(Bitboard& b) {
  const int s = std::countr_zero(b);
  b &= b - 1;
  return s;
}

}  // namespace Ferrox
