/*
 * Decodes UTF-8 into code points in a single pass and gives up on the whole text at the first byte
 * that breaks the strict form, so a result is either every code point or nothing.
 */
#include "platform/Utf8.h"

namespace Utf8 {

std::optional<std::u32string> Decode(std::string_view texte) {
  std::u32string points;
  for (std::size_t i = 0; i < texte.size();) {
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(texte[k]); };
    const unsigned char tete = octet(i);
    // A byte below 0x80 is a whole character by itself.
    if (tete < 0x80) {
      points.push_back(tete);
      ++i;
      continue;
    }
    // The length the first byte announces, and the smallest code point of that length.
    std::size_t n = 0;
    char32_t point = 0, minimum = 0;
    if ((tete & 0xE0) == 0xC0) {
      n = 2, point = tete & 0x1F, minimum = 0x80;
    } else if ((tete & 0xF0) == 0xE0) {
      n = 3, point = tete & 0x0F, minimum = 0x800;
    } else if ((tete & 0xF8) == 0xF0) {
      n = 4, point = tete & 0x07, minimum = 0x10000;
    } else {
      // A continuation byte (10xxxxxx) in lead position, or a byte of 0xF8 and above, starts no
      // sequence.
      return std::nullopt;
    }
    // A sequence that the end of the text cuts short fails here, before any of its bytes past the
    // end is read.
    if (i + n > texte.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
      if ((octet(i + k) & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (octet(i + k) & 0x3F);
    }
    // Overlong forms fall below the minimum: C0 80 gives 0, under 0x80. ED A0 80 gives 0xD800, a
    // surrogate, and F4 90 80 80 gives 0x110000, past the range.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return std::nullopt;
    }
    points.push_back(point);
    i += n;
  }
  return points;
}

}  // namespace Utf8
