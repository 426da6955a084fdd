#pragma once

#include <QString>
#include <cstdint>

#include "sdk/vorpex_joueur.h"

class QListWidget;
class QWidget;

// The move list: one owner-drawn row of height 16 per move.
QListWidget* CreeListeCoups(QWidget* parent);

// The row of a move: the colour code as its first character (1, 2, or 3 for a rejected
// move), then the move as A1->B2. Codes are taken modulo 256, whatever the move's bytes.
QString TexteCoup(TCoup coup, std::uint8_t code);
