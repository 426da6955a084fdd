#pragma once

#include "windows/DialogueFixe.h"

class QFrame;
class QLabel;
class QPushButton;

// The result of a game: the winner in capitals on its colour, and each side's mean
// thinking time per move.
class TEcrResultat : public TDialogueFixe {
  Q_OBJECT
 public:
  explicit TEcrResultat(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* lblGagnant;
  QLabel* Label3;
  QLabel* lblJ1;
  QLabel* lblJ2;
  QPushButton* Button1;
  QFrame* Bevel1;

  // Fills the window for the winning side (1 or 2) from the player slots.
  void Remplit(int gagnant);
  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;
};

// One side's line: its name and mean time per move in milliseconds and cycles.
QString LigneResultat(int side);

extern TEcrResultat* EcrResultat;
