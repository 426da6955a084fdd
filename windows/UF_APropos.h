#pragma once

#include "windows/DialogueFixe.h"

class QLabel;
class QTextEdit;

// The about window: the program's name and version, a short text and two contact lines.
// A click on any of its texts closes it.
class TEcrApropos : public TDialogueFixe {
  Q_OBJECT
 public:
  explicit TEcrApropos(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QTextEdit* Memo1;

  void Quitter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TEcrApropos* EcrApropos;
