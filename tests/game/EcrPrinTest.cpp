// The main window: discovery of the players, their choice, and the layout.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QWindow>

#include "game/Controles.h"
#include "platform/Couleurs.h"
#include "tests/game/Fenetres.h"

namespace {

QStringList Captions(QMenu* menu) {
  QStringList captions;
  for (QAction* a : menu->actions()) captions.append(a->text());
  return captions;
}

}  // namespace

using EcrPrin = FenetresTest;

TEST_F(EcrPrin, DiscoveryListsUsableLibrariesSortedInBothMenus) {
  TEcrPrin& ecr = Ouvre("divers");
  const QStringList attendu = {"Humain", "A&B", "Double",  "DOUBLE",
                               "Humain", "Nom", "Premier", "Sans Calcul"};
  EXPECT_EQ(Captions(ecr.M_J1), attendu);
  EXPECT_EQ(Captions(ecr.M_J2), attendu);
  EXPECT_EQ(ecr.ListeJoueurs.size(), 7);
  EXPECT_TRUE(ecr.ListeJoueurs.contains("Nom=Egal=egal.so"));
  EXPECT_TRUE(ecr.MJ1_Hum->isChecked());
  EXPECT_EQ(Joueurs[1].Nom, "Joueur 1");
  EXPECT_EQ(Joueurs[2].Nom, "Joueur 2");
  EXPECT_EQ(ecr.lblJ1->text(), "Humain");
}

TEST_F(EcrPrin, AnEmptyFolderLeavesOnlyHumain) {
  QDir(VORPEX_FIXTURES_DIR).mkpath("vide");
  TEcrPrin& ecr = Ouvre("vide");
  EXPECT_EQ(Captions(ecr.M_J1), QStringList{"Humain"});
  EXPECT_EQ(Captions(ecr.M_J2), QStringList{"Humain"});
}

TEST_F(EcrPrin, ChoosingAPlayerNamesTheSideAndLoadsItsLibrary) {
  TEcrPrin& ecr = Ouvre("divers");
  struct Cas {
    const char* caption;
    const char* nom;
    bool charge;
  } cas[] = {
      {"Premier", "Premier", true},
      {"Sans Calcul", "Sans Calcul", false},  // loads, but cannot play
      {"Nom", "Nom", false},                  // its file would be "Egal=egal.so"
      {"A&B", "AB", false},                   // loses its "&" and matches no entry
      {"Humain", "Humain", false},
      {"Double", "Double", true},
      {"DOUBLE", "DOUBLE", true},
  };
  for (QMenu* menu : {ecr.M_J1, ecr.M_J2}) {
    const int side = menu == ecr.M_J1 ? 1 : 2;
    for (const Cas& c : cas) {
      // The library called "Humain" is the last item of that caption.
      QAction* item = nullptr;
      for (QAction* a : menu->actions()) {
        if (a->text() == c.caption) item = a;
      }
      ASSERT_NE(item, nullptr);
      item->trigger();
      EXPECT_TRUE(item->isChecked());
      EXPECT_EQ(Joueurs[side].Nom, c.nom) << c.caption;
      EXPECT_EQ(Joueurs[side].EstVirtuel(), c.charge) << c.caption;
      EXPECT_EQ((side == 1 ? ecr.lblJ1 : ecr.lblJ2)->text(), c.nom);
    }
  }
  // Names that differ only in case both choose the first entry's library.
  Item(ecr.M_J1, "Double")->trigger();
  Item(ecr.M_J2, "DOUBLE")->trigger();
  EXPECT_EQ(Joueurs[1].HLib, Joueurs[2].HLib);
}

TEST_F(EcrPrin, ChoisitJoueurMatchesCaptionsExactlyAndSkipsHumain) {
  TEcrPrin& ecr = Ouvre("divers");
  ecr.ChoisitJoueur(ecr.M_J1, "premier");
  ecr.ChoisitJoueur(ecr.M_J1, "");
  EXPECT_EQ(Joueurs[1].Nom, "Joueur 1");
  ecr.ChoisitJoueur(ecr.M_J1, "Humain");  // the library of that name, never item 0
  EXPECT_FALSE(ecr.MJ1_Hum->isChecked());
  EXPECT_EQ(Joueurs[1].Nom, "Humain");
  ecr.ChoisitJoueur(ecr.M_J2, "Premier");
  EXPECT_TRUE(Joueurs[2].EstVirtuel());
  EXPECT_EQ(ecr.lblJ2->text(), "Premier");
}

// A library is loaded in a host of its own, as it was once in the program: each choice of
// it by a side that did not hold it loads it afresh, the other side shares it, and it goes
// when no side holds it any more.
TEST_F(EcrPrin, EachChosenLibraryHasOneHostUntilNoSideHoldsIt) {
  TEcrPrin& ecr = Ouvre("comptage");
  EXPECT_TRUE(HotesEnfants().empty()) << "discovery keeps no host";
  ecr.ChoisitJoueur(ecr.M_J1, "Compteur");
  const std::set<int> premier = HotesEnfants();
  EXPECT_EQ(premier.size(), 1u);
  ecr.ChoisitJoueur(ecr.M_J1, "Compteur");  // released, then loaded afresh
  const std::set<int> second = HotesEnfants();
  EXPECT_EQ(second.size(), 1u);
  EXPECT_NE(second, premier);
  ecr.ChoisitJoueur(ecr.M_J2, "Compteur");  // the same loaded copy
  Item(ecr.M_J1, "Humain")->trigger();      // side 2 keeps it
  EXPECT_EQ(HotesEnfants(), second);
  EXPECT_TRUE(Joueurs[2].EstVirtuel());
  Programme.reset();
  EXPECT_TRUE(HotesEnfants().empty());
}

namespace {

// The layout that the window's client width gives: whole squares, the board one square
// board high, and the panel two squares wide beside it.
void VerifieDisposition(TEcrPrin& ecr, const std::string& quand) {
  SCOPED_TRACE(quand);
  const int T = (ecr.ClientWidth() - 14) / 9;
  const int E = ecr.Plateau->BorderAllowance();
  const int B = 7 * T + 14;
  EXPECT_EQ(TailleCase, T);
  EXPECT_EQ(Marge, T / 10);
  EXPECT_EQ(ecr.ClientWidth(), 2 * T + B + E);
  EXPECT_EQ(ecr.ClientHeight(), B + E);
  EXPECT_EQ(ecr.Plateau->geometry(), QRect(0, 0, B + E, B + E));
  EXPECT_EQ(ecr.Plateau->ClientWidth(), B);
  EXPECT_EQ(ecr.Plateau->CellRect(7, 7), (TRect{14 + 6 * T, 14 + 6 * T, B, B}));
  EXPECT_EQ(ecr.Infos->geometry(), QRect(B + E, 0, 2 * T, B + E));
  for (QWidget* controle : {static_cast<QWidget*>(ecr.lblJ1), static_cast<QWidget*>(ecr.Total1),
                            static_cast<QWidget*>(ecr.lblJ2), static_cast<QWidget*>(ecr.Total2),
                            static_cast<QWidget*>(ecr.Coups)}) {
    EXPECT_EQ(controle->width(), 2 * T - 24) << controle->objectName().toStdString();
  }
  EXPECT_EQ(ecr.Coups->height(), std::max(0, B + E - 165));
  EXPECT_EQ(ecr.AQuiLeTour->geometry(), QRect(12, B + E - 49, 2 * T - 24, 37));
}

}  // namespace

TEST_F(EcrPrin, ResizeKeepsWholeSquaresAndTheBoardProportions) {
  TEcrPrin& ecr = Ouvre("divers");
  EXPECT_EQ(TailleCase, 43);
  EXPECT_EQ(Marge, 4);
  EXPECT_EQ(ecr.ClientWidth(), 2 * 43 + 7 * 43 + 14 + 4);
  EXPECT_EQ(ecr.ClientHeight(), 7 * 43 + 14 + 4);

  ecr.resize(158, ecr.height());
  EXPECT_EQ(TailleCase, 16);
  EXPECT_EQ(Marge, 1);
  EXPECT_EQ(ecr.ClientWidth(), 2 * 16 + 7 * 16 + 14 + 4);
  EXPECT_EQ(ecr.ClientHeight(), 7 * 16 + 14 + 4);
  EXPECT_EQ(ecr.Plateau->geometry(), QRect(0, 0, 7 * 16 + 14 + 4, 7 * 16 + 14 + 4));
  EXPECT_EQ(ecr.Plateau->CellRect(1, 1), (TRect{14, 14, 30, 30}));
  EXPECT_EQ(ecr.Infos->geometry(), QRect(7 * 16 + 14 + 4, 0, 2 * 16, 7 * 16 + 14 + 4));

  const QSize avant = ecr.size();
  ecr.resize(avant.width(), avant.height() + 120);  // only the height: it snaps back
  EXPECT_EQ(ecr.size(), avant);

  ecr.resize(20, 300);  // narrower than the narrowest window: squares of 16 remain
  EXPECT_EQ(TailleCase, 16);
  EXPECT_EQ(ecr.size(), avant);
}

// The system may impose any size on the window, below its minimum too, as a window manager
// that ignores the minimum or a tool that resizes it directly does.
TEST_F(EcrPrin, AnySequenceOfSizesEndsInTheLayoutOfTheFinalWidth) {
  TEcrPrin& ecr = Ouvre("divers");
  VerifieDisposition(ecr, "as opened");
  const QSize tailles[] = {{100, 300}, {140, 300}, {600, 500}, {158, 40},
                           {20, 20},   {413, 391}, {300, 900}, {100, 300}};
  for (const QSize& taille : tailles) {
    ecr.windowHandle()->resize(taille);
    QApplication::processEvents();
    VerifieDisposition(ecr, std::to_string(taille.width()) + "x" + std::to_string(taille.height()));
    EXPECT_GE(ecr.ClientWidth(), 158);
  }
}

TEST_F(EcrPrin, TheWindowOpensCentredOnTheSizeItIsShownWith) {
  TEcrPrin& ecr = Ouvre("divers");
  QApplication::processEvents();
  const QRect ecran = ecr.screen()->availableGeometry();
  EXPECT_EQ(ecr.frameGeometry().center(), ecran.center());
}

TEST_F(EcrPrin, TheIconShowsTwoPiecesOfThePlayersColoursOnTheBoardsWhite) {
  TEcrPrin& ecr = Ouvre("divers");
  InitialiseApplication();
  for (const QIcon& icone : {ecr.windowIcon(), QApplication::windowIcon()}) {
    for (int taille : {16, 32}) {
      SCOPED_TRACE(taille);
      EXPECT_TRUE(icone.availableSizes().contains(QSize(taille, taille))) << "drawn, not scaled";
      const QImage image = icone.pixmap(taille).toImage();
      ASSERT_EQ(image.size(), QSize(taille, taille));
      // Side 1's piece at the top left, side 2's at the bottom right, as on the board.
      const int q = taille / 4;
      EXPECT_EQ(image.pixelColor(q + 1, q + 1), Couleurs::clAqua());
      EXPECT_EQ(image.pixelColor(3 * q - 1, 3 * q - 1), Couleurs::clGreen());
      EXPECT_EQ(image.pixelColor(3 * q - 1, q + 1), Couleurs::clWhite());
      EXPECT_EQ(image.pixelColor(q + 1, 3 * q - 1), Couleurs::clWhite());
    }
  }
}

TEST_F(EcrPrin, TheMoveListKeepsItsLastRowInViewAfterAResize) {
  TEcrPrin& ecr = Ouvre("divers");
  for (int i = 0; i < 60; ++i) ecr.AjouteCoup(TCoupFait(0, 0, 1, 1), 1 + i % 2);
  QApplication::processEvents();
  const auto derniereVisible = [&ecr] {
    const QRect ligne = ecr.Coups->visualItemRect(ecr.Coups->item(ecr.Coups->count() - 1));
    return ligne.top() >= 0 && ligne.bottom() <= ecr.Coups->viewport()->rect().bottom();
  };
  ASSERT_TRUE(derniereVisible());
  for (int largeur : {600, 300, 800, 405}) {
    ecr.resize(largeur, ecr.height());
    QApplication::processEvents();
    EXPECT_TRUE(derniereVisible()) << largeur;
  }
}
