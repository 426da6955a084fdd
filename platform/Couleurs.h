#pragma once

#include <QColor>
#include <cstdint>

// Colours by their usual names. System colours follow the application palette; the others
// are fixed.
namespace Couleurs {

QColor clWindow();
QColor clWindowText();
QColor clBtnFace();
QColor clBtnShadow();
QColor clBtnHighlight();
QColor cl3DLight();
QColor cl3DDkShadow();

inline QColor clBlack() {
  return QColor(0, 0, 0);
}
inline QColor clWhite() {
  return QColor(255, 255, 255);
}
inline QColor clAqua() {
  return QColor(0, 255, 255);
}
inline QColor clGreen() {
  return QColor(0, 128, 0);
}
inline QColor clRed() {
  return QColor(255, 0, 0);
}
inline QColor clSilver() {
  return QColor(192, 192, 192);
}

// A colour literal written $00BBGGRR.
inline QColor DepuisBGR(std::uint32_t bbggrr) {
  return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

}  // namespace Couleurs
