/*
 * Converts between Windows-1252 bytes and Unicode. Only 0x80–0x9F differ from Latin-1, so both
 * directions consult the 32-entry table for that range and pass every other value through
 * unchanged.
 */
#include "platform/Windows1252.h"

#include <array>

namespace Windows1252 {

namespace {

// 0x80..0x9F; 0 where the code page leaves the byte undefined (it then maps to itself).
constexpr std::array<char16_t, 32> kHaut = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char16_t VersUnicode(unsigned char octet) {
  // For example 0x80 gives U+20AC, while 0x81, whose entry is 0, gives 0x81.
  if (octet >= 0x80 && octet <= 0x9F && kHaut[octet - 0x80] != 0) return kHaut[octet - 0x80];
  return octet;
}

std::optional<char> DepuisUnicode(char32_t point) {
  // Code points 0x80–0x9F do not take this shortcut: they have a byte only through the table loop
  // below.
  if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<char>(point);
  // A linear search of the table. A zero entry answers for the code point equal to its own byte,
  // so 0x81 round-trips.
  for (unsigned i = 0; i < kHaut.size(); ++i) {
    if (kHaut[i] == point || (kHaut[i] == 0 && point == 0x80 + i)) {
      return static_cast<char>(0x80 + i);
    }
  }
  return std::nullopt;
}

}  // namespace Windows1252
