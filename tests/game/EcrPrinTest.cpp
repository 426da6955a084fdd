// The main window: discovery of the players, their choice, and the layout.
#include <QFile>
#include <QLabel>
#include <QMenu>

#include "Controles.h"
#include "Fenetres.h"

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
      EXPECT_EQ(Joueurs[side].CalculeCoup != nullptr, c.charge) << c.caption;
      EXPECT_EQ((side == 1 ? ecr.lblJ1 : ecr.lblJ2)->text(), c.nom);
    }
  }
  // Names that differ only in case both choose the first entry's library.
  Item(ecr.M_J1, "Double")->trigger();
  Item(ecr.M_J2, "DOUBLE")->trigger();
  EXPECT_EQ(Joueurs[1].HLib.Handle(), Joueurs[2].HLib.Handle());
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

TEST_F(EcrPrin, EveryLoadOfALibraryIsReleasedExactlyOnce) {
  QFile::remove(VORPEX_FIXTURES_DIR "/comptage/journal.txt");
  const auto journal = [] {
    QFile f(VORPEX_FIXTURES_DIR "/comptage/journal.txt");
    if (!f.open(QIODevice::ReadOnly)) return QStringList{};
    return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
  };
  TEcrPrin& ecr = Ouvre("comptage");
  EXPECT_EQ(journal(), (QStringList{"charge", "libere"})) << "discovery releases what it loads";
  ecr.ChoisitJoueur(ecr.M_J1, "Compteur");
  ecr.ChoisitJoueur(ecr.M_J1, "Compteur");  // released, then loaded afresh
  EXPECT_EQ(journal().size(), 5);
  ecr.ChoisitJoueur(ecr.M_J2, "Compteur");  // the same loaded copy
  Item(ecr.M_J1, "Humain")->trigger();      // side 2 keeps it
  EXPECT_EQ(journal().size(), 5);
  EXPECT_TRUE(Joueurs[2].EstVirtuel());
  Programme.reset();
  EXPECT_EQ(journal(), (QStringList{"charge", "libere", "charge", "libere", "charge", "libere"}));
}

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
