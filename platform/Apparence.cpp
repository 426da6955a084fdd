/*
 * Small helpers that make widgets look as the designed windows expect: a font sized in pixels, an
 * opaque background colour for a control, and a window centred on the primary screen's usable
 * area.
 */
#include "platform/Apparence.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QFont Police(const QString& famille, int hauteur, bool gras, bool italique) {
  QFont font(famille);
  font.setPixelSize(hauteur);
  font.setBold(gras);
  font.setItalic(italique);
  return font;
}

void ColoreFond(QWidget* controle, const QColor& fond, const QColor& texte) {
  QPalette palette = controle->palette();
  palette.setColor(QPalette::Window, fond);
  // A default-constructed QColor is invalid, so omitting `texte` leaves the palette's text colour
  // unchanged.
  if (texte.isValid()) palette.setColor(QPalette::WindowText, texte);
  controle->setPalette(palette);
  // Without auto-fill the Window colour would not be painted behind the control.
  controle->setAutoFillBackground(true);
}

void CentreSurEcran(QWidget* fenetre) {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  // With no primary screen the window stays where it is.
  if (!ecran) return;
  QRect cadre = fenetre->frameGeometry();
  cadre.moveCenter(ecran->availableGeometry().center());
  fenetre->move(cadre.topLeft());
}
