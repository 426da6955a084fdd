/*
 * Escapes control bytes as \xHH with lowercase hex digits, through one loop shared by both entry
 * points; they differ only in whether the line feed and the tab pass through.
 */
#include "platform/Visible.h"

namespace {

std::string Montre(std::string_view texte, bool lignes) {
  static const char chiffres[] = "0123456789abcdef";
  std::string sur;
  sur.reserve(texte.size());
  for (const char c : texte) {
    const auto o = static_cast<unsigned char>(c);
    // A byte below 0x20, or DEL, becomes four characters; ESC (0x1B) gives \x1b. Bytes of 0x80 and
    // above fall to the else branch untouched.
    if ((o < 0x20 && !(lignes && (c == '\n' || c == '\t'))) || o == 0x7F) {
      sur += "\\x";
      sur += chiffres[o >> 4];
      sur += chiffres[o & 15];
    } else {
      sur += c;
    }
  }
  return sur;
}

}  // namespace

std::string Visible(std::string_view texte) {
  return Montre(texte, true);
}

std::string VisibleSurUneLigne(std::string_view texte) {
  return Montre(texte, false);
}
