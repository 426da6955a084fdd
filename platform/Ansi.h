#pragma once

#include <QString>
#include <string>

// Single-byte Windows-1252 text, the text of the player libraries and of the clipboard's
// private format.
namespace Ansi {

QString VersQString(const std::string& octets);
// Characters that Windows-1252 cannot hold become '?'.
std::string DepuisQString(const QString& texte);

// Upper case of the ASCII letters only; every other character stays as it is.
QString MajusculesAscii(const QString& texte);

}  // namespace Ansi
