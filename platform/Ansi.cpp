/*
 * Converts between single-byte Windows-1252 strings and QString, one character per byte through
 * the Windows1252 tables, and upper-cases ASCII letters only.
 */
#include "platform/Ansi.h"

#include "platform/Windows1252.h"

namespace Ansi {

QString VersQString(const std::string& octets) {
  QString texte;
  texte.reserve(static_cast<qsizetype>(octets.size()));
  for (unsigned char octet : octets) texte.append(QChar(Windows1252::VersUnicode(octet)));
  return texte;
}

std::string DepuisQString(const QString& texte) {
  std::string octets;
  octets.reserve(static_cast<std::size_t>(texte.size()));
  for (QChar c : texte) {
    // One byte is written for each UTF-16 unit.
    const char octet = Windows1252::DepuisUnicode(c.unicode()).value_or('?');
    octets.push_back(octet);
  }
  return octets;
}

QString MajusculesAscii(const QString& texte) {
  QString resultat = texte;
  for (QChar& c : resultat) {
    // Only a to z change: 'é' stays as it is.
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  }
  return resultat;
}

}  // namespace Ansi
