// A recorded game replayed on the main window.
#include "game/Revue.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <cstring>

#include "game/Controles.h"
#include "game/ListeCoups.h"
#include "game/UF_Vorpex.h"
#include "journal/Appellations.h"
#include "journal/Recit.h"

// FClic puts a null click handler on the board for the replay's lifetime and gives back the old
// one when the replay is destroyed.
TRevue::TRevue(TEcrPrin& ecr, const QString& chemin, Journal::TPartieLue partie)
    : FEcr(ecr),
      FPartie(std::move(partie)),
      FTitre(ecr.windowTitle()),
      FClic(ecr.Plateau, nullptr) {
  FEcr.setWindowTitle(QStringLiteral("Vorpex ! – %1, partie %2")
                          .arg(QFileInfo(chemin).fileName())
                          .arg(FPartie.Partie.Numero));
  // The panel's names as they were, put back by the destructor.
  FNoms[0] = FEcr.lblJ1->text();
  FNoms[1] = FEcr.lblJ2->text();
  NomsDesCotes();
  // A player chosen meanwhile keeps the replay's names on the panel, and has its own there
  // once the replay is over.
  for (QMenu* menu : {FEcr.M_J1, FEcr.M_J2}) {
    // Deferred to a later pass of the event loop, after the menu's click has set the label, so
    // that the replay's text goes back over it.
    connect(menu, &QMenu::triggered, this,
            [this] { QTimer::singleShot(0, this, [this] { NomsDesCotes(); }); });
  }
  // The board takes no clicks: the pointer says so.
  FSurvol = std::exchange(FEcr.Plateau->OnMouseMove,
                          [this](int, int) { FEcr.Plateau->setCursor(Qt::ArrowCursor); });
  // Row r holds move r+1, so the position after it is r+1; the red refused row, listed last, maps
  // to Fin() through the min.
  connect(FEcr.Coups, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Va(std::min(FEcr.Coups->row(item) + 1, Fin())); });

  // Application-wide, so the keys reach the replay whichever widget of the main window has focus.
  QCoreApplication::instance()->installEventFilter(this);

  // A zero interval ticks on each pass of the event loop, one move per tick.
  FLecture.setInterval(0);
  connect(&FLecture, &QTimer::timeout, this, &TRevue::Joue);
  // The opening at once, then the players' moves one by one.
  Selection = false;
  Montre(static_cast<int>(FPartie.Rejouee.PlisOuverture));
  FLecture.start();
}

TRevue::~TRevue() {
  // Cleared before the board is invalidated for its repaint.
  CoupRefuse.reset();
  FEcr.Plateau->OnMouseMove = std::move(FSurvol);
  FEcr.Plateau->unsetCursor();
  FEcr.Plateau->Invalidate();
  FEcr.lblJ1->setText(FNoms[0]);
  FEcr.lblJ2->setText(FNoms[1]);
  FEcr.lblJ1->setToolTip({});
  FEcr.lblJ2->setToolTip({});
  FEcr.setWindowTitle(FTitre);
}

bool TRevue::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() != QEvent::KeyPress) return false;
  auto* controle = qobject_cast<QWidget*>(objet);
  const auto* touche = static_cast<QKeyEvent*>(evenement);
  // The menu bar keeps its arrows, to go from one menu to the next.
  if (!controle || controle->window() != &FEcr || qobject_cast<QMenuBar*>(controle) ||
      (touche->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    // Keys in other windows, and any key with Shift, Ctrl or Alt (the keypad flag aside), are left
    // to Qt.
    return false;
  }
  switch (touche->key()) {
    case Qt::Key_Right:
      Suivant();
      return true;
    case Qt::Key_Left:
      Precedent();
      return true;
    case Qt::Key_Home:
      Debut();
      return true;
    case Qt::Key_End:
      Dernier();
      return true;
    case Qt::Key_Space:
      LectureOuPause();
      return true;
    default:
      return false;
  }
}

void TRevue::NomsDesCotes() {
  QLabel* labels[2] = {FEcr.lblJ1, FEcr.lblJ2};
  const TIdentite& id = FPartie.Identite;
  for (int cote = 1; cote <= 2; ++cote) {
    QLabel* label = labels[cote - 1];
    const int j = FPartie.Partie.JoueurCote(cote);
    const TIdentite::TJoueur joueur = Journal::InscritDe(id, FPartie.Partie, j);
    const QString texte =
        QStringLiteral("%1 : %2").arg(LettreDe(j)).arg(QString::fromStdString(joueur.Nom));
    // A different label that has a tooltip was overwritten by a player chosen during the replay:
    // that name, not the old one, is restored at the end.
    if (label->text() != texte && !label->toolTip().isEmpty()) FNoms[cote - 1] = label->text();
    label->setText(texte);
    label->setToolTip(
        QString::fromStdString(Recit::Joueur(id, FPartie.Partie, cote) +
                               (joueur.Fichier.empty() ? "" : ", fichier " + joueur.Fichier)));
  }
}

QString TRevue::TexteFin() const {
  return QString::fromStdString(Recit::Fin(FPartie.Identite, FPartie.Partie, FPartie.Rejouee));
}

void TRevue::AfficheTrait(std::uint8_t trait) {
  FEcr.AQuiLeTour->SetBrushColor(CouleursJoueurs(trait));
}

// Rebuilds position p from stored state: board, trait and counts from Etats[p], then the list from
// the first p moves, e.g. 3 rows for p = 3.
void TRevue::Montre(int position) {
  const Rejeu::TRejeu& d = FPartie.Rejouee;
  const Rejeu::TEtat& etat = d.Etats[static_cast<std::size_t>(position)];
  std::memcpy(Damier, etat.Plateau, sizeof Damier);
  JoueurCourant = etat.Trait;
  NbPions = etat.Pions;
  CoupRefuse.reset();
  FEcr.Coups->clear();
  for (int i = 0; i < position; ++i) {
    const Rejeu::TPli& pli = d.Plis[static_cast<std::size_t>(i)];
    FEcr.Coups->addItem(TexteCoup(pli.Coup, pli.Couleur));
  }
  if (FEcr.Coups->count() > 0) {
    FEcr.Coups->setCurrentRow(FEcr.Coups->count() - 1);
    FEcr.Coups->scrollToItem(FEcr.Coups->item(FEcr.Coups->count() - 1));
  }
  FEcr.AfficheComptes();
  AfficheTrait(etat.Trait);
  FEcr.Plateau->PaintAll();
  FEcr.Plateau->Flush();
  FPosition = position;
  // At the last position the refused move, if any, is appended after the played ones.
  if (FPosition == Fin()) MontreRefus();
}

void TRevue::MontreRefus() {
  const std::optional<TCoup>& refuse = FPartie.Rejouee.Refuse;
  if (!refuse) return;
  // Listed in red and its squares marked, as the board and the list of a live game would
  // show it if they kept it.
  CoupRefuse = *refuse;
  FEcr.AjouteCoup(*refuse, 3);
  const std::pair<int, int> cases[] = {{TCoupColDep(*refuse), TCoupLigDep(*refuse)},
                                       {TCoupColArr(*refuse), TCoupLigArr(*refuse)}};
  for (const auto& [col, lig] : cases) {
    // Only squares on the board are drawn; move coordinates start at 0, while DessineCase's start
    // at 1.
    if (col < Regles::Taille && lig < Regles::Taille) FEcr.DessineCase(col + 1, lig + 1);
  }
  FEcr.Plateau->Flush();
}

// Needs FPosition < Fin() and Damier holding Etats[FPosition]: it plays the next move on the
// board, then takes counts and trait from the following state.
void TRevue::Anime() {
  const Rejeu::TRejeu& d = FPartie.Rejouee;
  const Rejeu::TPli& pli = d.Plis[static_cast<std::size_t>(FPosition)];
  // The side to move shows while its move is drawn, as in a live game.
  AfficheTrait(pli.Couleur);
  JoueurCourant = pli.Couleur;
  FEcr.JoueCoup(pli.Coup);
  ++FPosition;
  const Rejeu::TEtat& etat = d.Etats[static_cast<std::size_t>(FPosition)];
  NbPions = etat.Pions;
  FEcr.AfficheComptes();
  JoueurCourant = etat.Trait;
  AfficheTrait(etat.Trait);
  if (FPosition == Fin()) MontreRefus();
}

void TRevue::Va(int position) {
  FLecture.stop();
  position = std::clamp(position, 0, Fin());
  if (position == FPosition) return;
  // One step forward is animated; a step back or a jump is redrawn whole by Montre.
  if (position == FPosition + 1) {
    Anime();
  } else {
    Montre(position);
  }
  // Each arrival at the end through navigation announces the result.
  if (FPosition == Fin()) AnnonceFin();
}

void TRevue::Suivant() {
  Va(FPosition + 1);
}

void TRevue::Precedent() {
  Va(FPosition - 1);
}

void TRevue::Debut() {
  Va(0);
}

void TRevue::Dernier() {
  Va(Fin());
}

void TRevue::LectureOuPause() {
  if (FLecture.isActive()) {
    FLecture.stop();
    return;
  }
  // Playing from the end restarts at position 0, before the opening, unlike the replay's first
  // start.
  if (FPosition == Fin()) Montre(0);
  FLecture.start();
}

void TRevue::Joue() {
  if (FPosition < Fin()) Anime();
  // Whether the end was reached by this tick's move or was already there, the timer stops and the
  // result is shown once.
  if (FPosition == Fin()) {
    FLecture.stop();
    AnnonceFin();
  }
}

// Modal: the caller resumes once the box is closed.
void TRevue::AnnonceFin() {
  QMessageBox message(QMessageBox::NoIcon, QStringLiteral("Vorpex !"), TexteFin(), QMessageBox::Ok,
                      &FEcr);
  message.exec();
}
