#include "platform/Ansi.h"

#include <array>

namespace Ansi {

namespace {

// 0x80..0x9F; 0 where the code page leaves the byte undefined (it then maps to itself).
constexpr std::array<char16_t, 32> kHaut = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t Caractere(unsigned char octet) {
  if (octet >= 0x80 && octet <= 0x9F && kHaut[octet - 0x80] != 0) return kHaut[octet - 0x80];
  return octet;
}

}  // namespace

QString VersQString(const std::string& octets) {
  QString texte;
  texte.reserve(static_cast<qsizetype>(octets.size()));
  for (unsigned char octet : octets) texte.append(QChar(Caractere(octet)));
  return texte;
}

std::string DepuisQString(const QString& texte) {
  std::string octets;
  octets.reserve(static_cast<std::size_t>(texte.size()));
  for (QChar c : texte) {
    const char16_t u = c.unicode();
    char octet = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      octet = static_cast<char>(u);
    } else {
      for (int i = 0; i < 32; ++i) {
        if (kHaut[i] == u || (kHaut[i] == 0 && u == 0x80 + i)) {
          octet = static_cast<char>(0x80 + i);
          break;
        }
      }
    }
    octets.push_back(octet);
  }
  return octets;
}

QString MajusculesAscii(const QString& texte) {
  QString resultat = texte;
  for (QChar& c : resultat) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  }
  return resultat;
}

}  // namespace Ansi
