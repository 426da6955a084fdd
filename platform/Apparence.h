#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QWidget;

// A fixed-size window with a title and a close button, and nothing else on its border.
inline constexpr Qt::WindowFlags BordureFixe =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A font given as the designed windows give it: a family and a height in pixels.
QFont Police(const QString& famille, int hauteur, bool gras = false, bool italique = false);

// Gives a control its own background colour, and a text colour when one is given.
void ColoreFond(QWidget* controle, const QColor& fond, const QColor& texte = QColor());

// Places a window in the middle of the screen.
void CentreSurEcran(QWidget* fenetre);
