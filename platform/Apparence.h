#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// A font given as the designed windows give it: a family and a height in pixels.
QFont Police(const QString& famille, int hauteur, bool gras = false, bool italique = false);

// Gives a control its own background colour, and a text colour when one is given.
void ColoreFond(QWidget* controle, const QColor& fond, const QColor& texte = QColor());
