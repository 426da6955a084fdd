#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>

// Pieces of the clipboard's private block, written out by hand.
inline QByteArray Int32(int32_t v) {
  QByteArray out;
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
  return out;
}
inline QByteArray Text(const char* s) {
  return QByteArray(s, static_cast<qsizetype>(std::strlen(s)) + 1);
}
