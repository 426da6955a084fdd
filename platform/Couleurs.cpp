/*
 * Reads each system colour from the application palette at every call, so a change of palette
 * shows at once. clWindow maps to the Base role, the background used for text entry, and not to
 * Window.
 */
#include "platform/Couleurs.h"

#include <QGuiApplication>
#include <QPalette>

namespace Couleurs {

namespace {
QColor DuTheme(QPalette::ColorRole role) {
  return QGuiApplication::palette().color(role);
}
}  // namespace

QColor clWindow() {
  return DuTheme(QPalette::Base);
}
QColor clWindowText() {
  return DuTheme(QPalette::WindowText);
}
QColor clBtnFace() {
  return DuTheme(QPalette::Button);
}
QColor clBtnShadow() {
  return DuTheme(QPalette::Dark);
}
QColor clBtnHighlight() {
  return DuTheme(QPalette::Light);
}
QColor cl3DLight() {
  return DuTheme(QPalette::Midlight);
}
QColor cl3DDkShadow() {
  return DuTheme(QPalette::Shadow);
}

}  // namespace Couleurs
