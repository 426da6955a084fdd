/*
 * TForme fills itself with its brush colour inside a thin black outline and repaints only when
 * that colour changes; TPanneau fills with the button face colour and draws an outer bevel
 * shadowed on top and left, then an inner one lit there.
 */
#include "game/Controles.h"

#include <QPainter>

#include "platform/Couleurs.h"

void TForme::SetBrushColor(const QColor& couleur) {
  if (couleur == FBrushColor) return;
  FBrushColor = couleur;
  update();
}

void TForme::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(FBrushColor);
  // Shrunk by one so that the right and bottom edges of the outline stay inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TPanneau::TPanneau(QWidget* parent) : QWidget(parent) {}

void TPanneau::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, Couleurs::clBtnFace());
  auto bevel = [&p](const QRect& b, const QColor& hautGauche, const QColor& basDroite) {
    p.fillRect(QRect(b.left(), b.top(), b.width(), 1), hautGauche);
    p.fillRect(QRect(b.left(), b.top(), 1, b.height()), hautGauche);
    p.fillRect(QRect(b.left(), b.bottom(), b.width(), 1), basDroite);
    p.fillRect(QRect(b.right(), b.top(), 1, b.height()), basDroite);
  };
  bevel(r, Couleurs::clBtnShadow(), Couleurs::clBtnHighlight());
  bevel(r.adjusted(1, 1, -1, -1), Couleurs::clBtnHighlight(), Couleurs::clBtnShadow());
}
