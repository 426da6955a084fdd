#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "game/ModeClic.h"
#include "journal/Fichiers.h"

class TEcrPrin;

// A recorded game shown again on the main window's board: the board, the move list and the
// counts go through the same positions as in a live game, a move forward with the same
// animation. The keys Right, Left, Home, End and Space and a click on a row of the move list
// move through it. Nothing is asked of any player: the moves come from the file, checked
// under the rules when it was read. While it lasts the board takes no clicks; when it ends,
// the window's title, names and handlers are as they were.
class TRevue : public QObject {
  Q_OBJECT
 public:
  TRevue(TEcrPrin& ecr, const QString& chemin, Journal::TPartieLue partie);
  ~TRevue() override;

  const Journal::TPartieLue& Partie() const { return FPartie; }
  // Plies shown, from 0 (the start position) to Fin() (the end, with the refused move).
  int Position() const { return FPosition; }
  int Fin() const { return static_cast<int>(FPartie.Rejouee.Plis.size()); }
  bool EnLecture() const { return FLecture.isActive(); }
  // How the game ended, in words.
  QString TexteFin() const;

  // The commands: each stops the playing, and arriving at the end tells how it ended.
  void Suivant();
  void Precedent();
  void Debut();
  void Dernier();
  void Va(int position);
  // Plays one ply per animation from where it stands (from the start when at the end), or
  // stops.
  void LectureOuPause();

 protected:
  // The keys pressed anywhere in the main window, whichever control has the focus.
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // The position at once, without animation.
  void Montre(int position);
  // One ply forward, animated as in a live game.
  void Anime();
  // At the end: the move that broke the rules, if one did.
  void MontreRefus();
  void AfficheTrait(std::uint8_t trait);
  void AnnonceFin();
  void Joue();
  void NomsDesCotes();

  TEcrPrin& FEcr;
  Journal::TPartieLue FPartie;
  QString FTitre;  // the window's title before
  QString FNoms[2];
  TModeClic FClic;
  std::function<void(int, int)> FSurvol;  // the board's pointer handler before
  QTimer FLecture;
  int FPosition = 0;
};
