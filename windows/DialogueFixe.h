#pragma once

#include <QDialog>
#include <QKeyEvent>

#include "platform/Apparence.h"

// A fixed-size dialog that only its own controls and the title bar's close button end:
// Escape, which a dialog would take for cancel, does nothing.
class TDialogueFixe : public QDialog {
 public:
  explicit TDialogueFixe(QWidget* parent = nullptr) : QDialog(parent, Qt::Dialog | BordureFixe) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      event->ignore();
      return;
    }
    QDialog::keyPressEvent(event);
  }
};
