#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TRowGrid;

// The tournament window: a tested player and a reference player, and a grid of the piece
// counts and megacycles of ten games between them. It only starts a run through OnGo.
class TEcrTournoi : public QWidget {
  Q_OBJECT
 public:
  explicit TEcrTournoi(QWidget* parent = nullptr);

  QComboBox* cbSelJoueur;
  QLabel* lblJoueur;
  TRowGrid* Resultats;
  QPushButton* btnGo;
  QPushButton* btnQuitte;
  QPushButton* btnEnregistre;
  QLabel* Label1;
  QComboBox* cbSelRef;
  QLabel* Label2;

  // Called by "Go !" with the window as sender.
  std::function<void(TEcrTournoi* Sender)> OnGo;
  // Called by "Enregistrer…" with the window as sender.
  std::function<void(TEcrTournoi* Sender)> OnEnregistre;

  // Both player lists take these names, with no selection.
  void RemplitJoueurs(const QStringList& noms);

  void btnGoClick();
  void btnQuitteClick();
  void btnEnregistreClick();

 protected:
  void showEvent(QShowEvent* event) override;
};
