/*
 * Sets up the main window and the game state it shares with the other game files. The board, the
 * side to move, the move being built and the players live in globals that EtatInitial clears. The
 * constructor builds the menus, the board grid and the information panel, then runs player
 * discovery, creates the tournament window and sizes the client area. Every resize runs
 * FormResize, which snaps the layout to whole squares. Commands that start games go through
 * CommandeDeJeu, which holds a new command back until a running game has unwound, so game loops
 * never nest.
 */
#include "game/UF_Vorpex.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTime>
#include <cstdlib>

#include "game/Controles.h"
#include "game/ListeCoups.h"
#include "game/ModeClic.h"
#include "game/Revue.h"
#include "game/UF_Result.h"
#include "platform/Apparence.h"
#include "platform/Application.h"
#include "platform/Couleurs.h"
#include "windows/UF_APropos.h"
#include "windows/UF_Tournoi.h"

TPlateau Damier;
std::uint8_t JoueurCourant;
TCoup CoupCourant;
bool AttenteHumain;
bool Selection;
Regles::TComptes NbPions;
TJoueur Joueurs[3];
int TailleCase;
int Marge;
std::optional<TCoup> CoupRefuse;

QColor CouleursJoueurs(int code) {
  switch (code) {
    case 1:
      return Couleurs::clAqua();
    case 2:
      return Couleurs::clGreen();
    case 3:
      return Couleurs::clRed();
    default:
      return Couleurs::clWindow();
  }
}

QIcon IconeVorpex() {
  QIcon icone;
  // QIcon picks the nearest of the three sizes wherever the icon is drawn.
  for (int taille : {16, 32, 48}) {
    icone.addFile(QStringLiteral(":/icone/vorpex-%1.png").arg(taille), QSize(taille, taille));
  }
  return icone;
}

namespace {

// The client area as designed; FormResize turns it into whole squares.
constexpr int kClientLargeur = 406;
constexpr int kClientHauteur = 345;
// The narrowest client area: squares of 16 pixels.
constexpr int kClientLargeurMin = 158;

// The state of a program that has just started: an empty board, nobody to move, and the
// two sides named but played with the mouse.
void EtatInitial() {
  for (auto& c : Damier) c = VORPEX_VIDE;
  JoueurCourant = 0;
  CoupCourant = 0;
  AttenteHumain = false;
  Selection = false;
  CoupRefuse.reset();
  NbPions = {0, 0, 0};
  for (int s = 1; s <= 2; ++s) {
    // Libere runs before the slot is replaced by a default TJoueur, so the old player's resources
    // are released first.
    Joueurs[s].Libere();
    Joueurs[s] = TJoueur{};
  }
  Joueurs[1].Nom = QStringLiteral("Joueur 1");
  Joueurs[2].Nom = QStringLiteral("Joueur 2");
}

// The side of a square and of the board (seven squares and the header strip) for a client
// width of nine squares and the header strip.
struct TMesures {
  int Case, Cote;
};
// With a 406-pixel client and no grid lines (G = 0), T = 392 / 9 = 43 and the board side is 7 × 43
// + 14 = 315 before the border allowance.
TMesures Mesures(int largeurClient, int G) {
  const int T = (largeurClient - 14) / 9 - G;
  return {T, 7 * T + 8 * G + 14};
}

}  // namespace

TEcrPrin::TEcrPrin(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("EcrPrin"));
  setWindowTitle(QStringLiteral("Vorpex !"));
  setWindowIcon(IconeVorpex());
  setFont(Police(QStringLiteral("MS Sans Serif"), 10));
  EtatInitial();
  CreeMenus();
  CreeControles();
  FormCreate();
  SetClientSize(kClientLargeur, kClientHauteur);
}

TEcrPrin::~TEcrPrin() {
  FormDestroy();
}

void TEcrPrin::CreeMenus() {
  M_Jeu = menuBar()->addMenu(QStringLiteral("Jeu"));
  MJ_NouvPartie = M_Jeu->addAction(QStringLiteral("&Nouvelle partie"));
  MJ_NouvPartie->setShortcut(Qt::Key_F2);
  connect(MJ_NouvPartie, &QAction::triggered, this, [this] { MJ_NouvPartieClick(); });
  MJ_Tournoi = M_Jeu->addAction(QStringLiteral("Tournoi"));
  connect(MJ_Tournoi, &QAction::triggered, this, [this] { MJ_TournoiClick(); });
  M_Jeu->addSeparator();
  MJ_Revoir = M_Jeu->addAction(QStringLiteral("Revoir une partie…"));
  MJ_Revoir->setShortcut(Qt::CTRL | Qt::Key_O);
  connect(MJ_Revoir, &QAction::triggered, this, [this] { MJ_RevoirClick(); });
  MJ_Enregistrer = M_Jeu->addAction(QStringLiteral("Enregistrer la partie…"));
  MJ_Enregistrer->setShortcut(Qt::CTRL | Qt::Key_S);
  connect(MJ_Enregistrer, &QAction::triggered, this, [this] { MJ_EnregistrerClick(); });
  M_Jeu->addSeparator();
  MJ_Random = M_Jeu->addAction(QStringLiteral("Randomize"));
  MJ_Random->setShortcut(Qt::CTRL | Qt::Key_R);
  connect(MJ_Random, &QAction::triggered, this, [this] { MJ_RandomClick(); });
  M_Jeu->addSeparator();
  MJ_Quitter = M_Jeu->addAction(QStringLiteral("&Quitter"));
  MJ_Quitter->setShortcut(Qt::CTRL | Qt::Key_X);
  connect(MJ_Quitter, &QAction::triggered, this, [this] { MJ_QuitterClick(); });

  for (int side = 1; side <= 2; ++side) {
    QMenu* menu =
        menuBar()->addMenu(side == 1 ? QStringLiteral("Joueur1") : QStringLiteral("Joueur2"));
    menu->setProperty("Tag", side);
    QAction* humain = AjouteJoueurMenu(menu, QStringLiteral("Humain"));
    humain->setChecked(true);
    (side == 1 ? M_J1 : M_J2) = menu;
    (side == 1 ? MJ1_Hum : MJ2_Hum) = humain;
  }

  APropos1 = menuBar()->addMenu(QStringLiteral("Aide"));
  Apropos2 = APropos1->addAction(QStringLiteral("A propos..."));
  connect(Apropos2, &QAction::triggered, this, [this] { Apropos2Click(); });
}

void TEcrPrin::CreeControles() {
  FClient = new QWidget(this);
  setMinimumWidth(kClientLargeurMin);
  setCentralWidget(FClient);

  Plateau = new TDrawGrid(FClient);
  Plateau->setObjectName(QStringLiteral("Plateau"));
  Plateau->SetSize(8, 8);
  Plateau->GridLineWidth = 0;
  Plateau->setGeometry(0, 0, 321, 345);
  Plateau->OnDrawCell = [this](int col, int row, const TRect& rect) {
    PlateauDrawCell(col, row, rect);
  };
  Plateau->OnMouseMove = [this](int x, int y) { PlateauMouseMove(x, y); };
  Plateau->OnClick = [this] { MJ_NouvPartieClick(); };  // at rest; TModeClic changes it

  Infos = new TPanneau(FClient);
  Infos->setGeometry(321, 0, 85, 345);
  const QFont petite = Police(QStringLiteral("MS Sans Serif"), 7);
  const QFont grande = Police(QStringLiteral("MS Sans Serif"), 32);
  auto label = [this](const QString& texte, const QRect& place, const QFont& font) {
    auto* l = new QLabel(texte, Infos);
    l->setGeometry(place);
    l->setFont(font);
    return l;
  };
  lblJ1 = label(QStringLiteral("Humain"), {12, 8, 59, 13}, petite);
  Total1 = label(QStringLiteral("2"), {12, 20, 59, 34}, grande);
  Total1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ColoreFond(Total1, CouleursJoueurs(1), Couleurs::clWindowText());
  lblJ2 = label(QStringLiteral("Humain"), {12, 56, 59, 13}, petite);
  Total2 = label(QStringLiteral("2"), {12, 68, 59, 33}, grande);
  Total2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ColoreFond(Total2, CouleursJoueurs(2), Couleurs::clWhite());

  Coups = CreeListeCoups(Infos);
  Coups->setGeometry(12, 112, 59, 169);

  AQuiLeTour = new TForme(Infos);
  AQuiLeTour->setGeometry(12, 288, 59, 37);
  AQuiLeTour->SetBrushColor(Couleurs::clSilver());
}

void TEcrPrin::FormCreate() {
  Plateau->Canvas().Pen = {Couleurs::clBlack(), TPenMode::Copy};
  ListeJoueurs.clear();
  ChercheJoueurs();
  FEcrTournoi = std::make_unique<TEcrTournoi>();
  QStringList joueurs;
  // Starting at index 1 leaves the first entry of the Joueur1 menu out of the tournament's
  // choices; the rest are passed in menu order.
  for (qsizetype i = 1; i < M_J1->actions().size(); ++i) joueurs.append(M_J1->actions()[i]->text());
  FEcrTournoi->RemplitJoueurs(joueurs);
  FEcrTournoi->OnGo = [this](TEcrTournoi*) { LancerTournoi(); };
  FEcrTournoi->OnEnregistre = [this](TEcrTournoi*) { EnregistreTournoiClick(); };
}

void TEcrPrin::FormDestroy() {
  // The replay goes first, because it holds a reference to this window and puts back its title and
  // handlers when it ends, which needs the window's controls still in place.
  FRevue.reset();
  FEcrTournoi.reset();
  ListeJoueurs.clear();
  Joueurs[1].Libere();
  Joueurs[2].Libere();
}

// The client area lies below the menu bar, which takes the height it needs at that width.
void TEcrPrin::SetClientSize(int width, int height) {
  resize(width, height + menuBar()->heightForWidth(width));
}

// The window may resize itself again from here, which settles at once.
void TEcrPrin::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

int TEcrPrin::ClientWidth() const {
  return width();
}

int TEcrPrin::ClientHeight() const {
  // The menu bar's height is measured as in SetClientSize, so the two agree.
  return height() - menuBar()->heightForWidth(width());
}

void TEcrPrin::FormResize() {
  const int E = Plateau->BorderAllowance();
  // The first measure gives the size to ask for, with the panel two squares wide beside the board.
  const TMesures voulues = Mesures(ClientWidth(), Plateau->GridLineWidth);
  // The window may refuse this size or change it (its minimum), and may have been laid out
  // again from inside this call: the layout follows the width it has now.
  SetClientSize(2 * voulues.Case + voulues.Cote + E, voulues.Cote + E);
  // For example, the 158-pixel minimum width gives T = 144 / 9 = 16 when G = 0.
  const TMesures m = Mesures(ClientWidth(), Plateau->GridLineWidth);
  TailleCase = m.Case;
  Plateau->setGeometry(0, 0, m.Cote + E, ClientHeight());
  Plateau->SetDefaultRowHeight(TailleCase);
  Plateau->SetDefaultColWidth(TailleCase);
  Plateau->SetColWidth(0, 14);
  Plateau->SetRowHeight(0, 14);
  // The piece inset is a tenth of a square: a 43-pixel square gives a 4-pixel margin, and squares
  // under 10 pixels give none.
  Marge = TailleCase / 10;
  Infos->setGeometry(m.Cote + E, 0, ClientWidth() - (m.Cote + E), ClientHeight());
  // Panel controls keep a 12-pixel margin on each side; max keeps the width from going negative on
  // a narrow panel.
  const int w = std::max(0, Infos->width() - 24);
  for (QWidget* control : {static_cast<QWidget*>(lblJ1), static_cast<QWidget*>(Total1),
                           static_cast<QWidget*>(lblJ2), static_cast<QWidget*>(Total2)}) {
    control->resize(w, control->height());
  }
  // The move list stretches with the panel's height, and scrolling to the bottom keeps the latest
  // move in view after a resize.
  Coups->resize(w, std::max(0, Infos->height() - 165));
  Coups->scrollToBottom();
  AQuiLeTour->setGeometry(AQuiLeTour->x(), Infos->height() - 49, w, AQuiLeTour->height());
}

// Centred at the first show only: the size that FormResize settles on and the frame that the
// system adds are both known then.
void TEcrPrin::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FCentree) return;
  FCentree = true;
  CentreSurEcran(this);
}

void TEcrPrin::closeEvent(QCloseEvent* event) {
  // Raising the terminate flag lets a game loop or tournament running inside the event loop see
  // Application::Terminated and unwind.
  Application::Terminate();
  event->accept();
}

void TEcrPrin::CommandeDeJeu(std::function<void()> commande) {
  // During a game the command is parked and the game is told to stop. The outer call, still inside
  // commande() below, runs it once that game returns. Only the latest parked command is kept.
  if (FPartieEnCours) {
    FAbandon = true;
    FCommandeEnAttente = std::move(commande);
    return;
  }
  // A replay gives the board back to whatever comes next.
  FRevue.reset();
  commande();
  // Each parked command may itself be interrupted and park another, so this loops until none is
  // left or the application is ending. FAbandon is cleared so that the new command's game is not
  // stopped at once.
  while (FCommandeEnAttente && !Application::Terminated()) {
    auto suivante = std::move(FCommandeEnAttente);
    FCommandeEnAttente = nullptr;
    FAbandon = false;
    FRevue.reset();
    suivante();
  }
}

void TEcrPrin::MJ_NouvPartieClick() {
  CommandeDeJeu([this] {
    {
      // Board clicks are move input only inside this block; leaving it gives back the previous
      // click handler when the game returns.
      const TModeClic saisie(Plateau, [this] { PlateauClick(); });
      JouePartie();
    }
    if (!PartieAbandonnee() && !Application::Terminated()) {
      // JoueurCourant carries the winner to AfficheResultat and on to the result dialog.
      JoueurCourant = Regles::Gagnant(NbPions);
      // The board has no click handler while the result is shown.
      const TModeClic aucun(Plateau, nullptr);
      AfficheResultat();
    }
  });
}

void TEcrPrin::AfficheResultat() {
  if (!EcrResultat) return;
  EcrResultat->Remplit(JoueurCourant);
  EcrResultat->exec();
}

void TEcrPrin::MJ_TournoiClick() {
  FEcrTournoi->show();
  FEcrTournoi->raise();
  FEcrTournoi->activateWindow();
}

void TEcrPrin::MJ_RandomClick() {
  const QTime t = QTime::currentTime();
  // The seed is milliseconds since midnight: 10:30:15.250 gives ((10 × 60 + 30) × 60 + 15) × 1000
  // + 250 = 37815250.
  std::srand(
      static_cast<unsigned>(((t.hour() * 60 + t.minute()) * 60 + t.second()) * 1000 + t.msec()));
}

void TEcrPrin::MJ_QuitterClick() {
  close();
}

void TEcrPrin::Apropos2Click() {
  if (EcrApropos) EcrApropos->exec();
}
