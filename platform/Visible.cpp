#include "platform/Visible.h"

std::string Visible(std::string_view texte) {
  static const char chiffres[] = "0123456789abcdef";
  std::string sur;
  sur.reserve(texte.size());
  for (const char c : texte) {
    const auto o = static_cast<unsigned char>(c);
    if ((o < 0x20 && c != '\n' && c != '\t') || o == 0x7F) {
      sur += "\\x";
      sur += chiffres[o >> 4];
      sur += chiffres[o & 15];
    } else {
      sur += c;
    }
  }
  return sur;
}
