// Whole games from the main window: libraries, cheaters, humans at the mouse, and the ways
// a game can be cut short.
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include "game/Controles.h"
#include "game/UF_Result.h"
#include "platform/Ansi.h"
#include "tests/game/Fenetres.h"
#include "tests/plugins/FixtureNoms.h"

namespace {

// Callers only ask for rows whose existence the preceding count check has shown, since the item is
// used without a null test.
QString Ligne(QListWidget* liste, int i) {
  return liste->item(i)->text();
}

}  // namespace

using JouePartie = FenetresTest;

// MJ_NouvPartieClick returns only once the game is over, so every check after it reads the final
// state, with FermeModales closing the result window meanwhile.
TEST_F(JouePartie, TwoLibrariesPlayAWholeGameWithoutInput) {
  TEcrPrin& ecr = Ouvre("ferrox");
  ecr.ChoisitJoueur(ecr.M_J1, "Ferrox (V1.1)");
  ecr.ChoisitJoueur(ecr.M_J2, "Ferrox (V1.1)");
  // Choosing one library for both sides leaves both entries with the same handle.
  EXPECT_EQ(Joueurs[1].HLib, Joueurs[2].HLib) << "one host, as one loaded copy";
  FermeModales modales;
  ecr.MJ_NouvPartieClick();

  const int total = NbPions[0] + NbPions[1] + NbPions[2];
  EXPECT_TRUE(total == 49 || NbPions[1] == 0 || NbPions[2] == 0);
  // Each move of either side adds one row, and the last row stays the current one.
  EXPECT_EQ(ecr.Coups->count(), Joueurs[1].NbCoups + Joueurs[2].NbCoups);
  EXPECT_EQ(ecr.Coups->currentRow(), ecr.Coups->count() - 1);
  for (int s = 1; s <= 2; ++s) {
    EXPECT_GT(Joueurs[s].NbCoups, 0);
    EXPECT_GT(Joueurs[s].Cycles, 0);
    EXPECT_GE(Joueurs[s].TempsMs, 0);
  }
  EXPECT_EQ(ecr.Total1->text(), QString::number(NbPions[1]));
  EXPECT_EQ(ecr.Total2->text(), QString::number(NbPions[2]));
  // After the game JoueurCourant holds the side that Regles::Gagnant picks from the counts.
  EXPECT_EQ(JoueurCourant, Regles::Gagnant(NbPions));
  EXPECT_EQ(modales.Textes, QStringList{"Bravo !"});
  // Pauses grows only through the fixture's replaced sleeper, so a positive count shows the moves
  // were animated without any real sleep.
  EXPECT_GT(Pauses, 0);
}

// Ten games: each of the five cheaters on side 1, then on side 2, always against Honnete; a new
// FermeModales per game keeps each game's messages apart.
TEST_F(JouePartie, ACheaterLosesAtOnce) {
  TEcrPrin& ecr = Ouvre("tricheurs");
  for (int cote = 1; cote <= 2; ++cote) {
    for (int mode = 1; mode <= 5; ++mode) {  // 5: any word at all
      const QString tricheur = QStringLiteral("Tricheur %1").arg(mode);
      ecr.ChoisitJoueur(cote == 1 ? ecr.M_J1 : ecr.M_J2, tricheur);
      ecr.ChoisitJoueur(cote == 1 ? ecr.M_J2 : ecr.M_J1, "Honnete");
      FermeModales modales;
      ecr.MJ_NouvPartieClick();

      // Worked: a cheater on side 1 gives one row, its own refused move; on side 2, Honnete's
      // first move plus the cheat gives two.
      const int lignes = cote;  // side 2 cheats after side 1's first move
      ASSERT_EQ(ecr.Coups->count(), lignes) << tricheur.toStdString();
      // The refused move's row starts with character 3, not with the side's number as a played
      // move does.
      EXPECT_EQ(Ligne(ecr.Coups, lignes - 1).at(0), QChar(3));
      EXPECT_EQ(modales.Textes,
                (QStringList{tricheur + " a tenté de tricher !", QStringLiteral("Bravo !")}));
      // The cheater is left with no pieces, and the side that stays is named the winner.
      EXPECT_EQ(NbPions[cote], 0);
      EXPECT_EQ(Joueurs[cote].NbCoups, 1);
      EXPECT_EQ(Joueurs[3 - cote].NbCoups, cote == 1 ? 0 : 1);
      EXPECT_EQ(JoueurCourant, 3 - cote) << "the other side wins";
    }
  }
}

// The fixture folder holds names made of high bytes; converted by Ansi::VersQString, the longest
// one that fits is still offered, while "Trop" is not.
TEST_F(JouePartie, TheLongestNameOfHighBytesIsOfferedAndPlaysAWholeGame) {
  TEcrPrin& ecr = Ouvre("noms");
  const QString nom = Ansi::VersQString(FixtureNomHaut());
  QStringList offerts;
  for (QAction* item : ecr.M_J2->actions()) offerts << item->text();
  EXPECT_EQ(offerts.size(), 3) << "Humain and the two names that fit";
  EXPECT_TRUE(offerts.contains(nom));
  EXPECT_FALSE(offerts.contains("Trop"));

  ecr.ChoisitJoueur(ecr.M_J1, nom);
  ecr.ChoisitJoueur(ecr.M_J2, nom);
  // The chosen name loads a library for side 1, not a human.
  ASSERT_TRUE(Joueurs[1].EstVirtuel());
  EXPECT_EQ(Joueurs[2].Nom, nom);
  EXPECT_EQ(ecr.lblJ1->text(), nom);
  FermeModales modales;
  ecr.MJ_NouvPartieClick();
  EXPECT_GT(Joueurs[1].NbCoups, 0);
  EXPECT_EQ(modales.Textes, QStringList{"Bravo !"});
  EXPECT_EQ(EcrResultat->lblGagnant->text(), nom);
}

// Side 1 stays the default human and side 2 is the library Premier; the two steps run at side 1's
// first and second waits.
TEST_F(JouePartie, AHumanPlaysByClickingTheBoard) {
  TEcrPrin& ecr = Ouvre("divers");
  ecr.ChoisitJoueur(ecr.M_J2, "Premier");
  TDrawGrid* grille = ecr.Plateau;
  // Columns and rows go 0..6; CentreCase adds 1 to each so the header row and column are skipped.
  const auto clic = [grille](int c, int l) {
    QTest::mouseClick(grille, Qt::LeftButton, {}, CentreCase(grille, c, l));
  };
  const auto colDep = [] { return TCoupColDep(CoupCourant); };
  const auto ligDep = [] { return TCoupLigDep(CoupCourant); };
  Scenario scenario({
      [&] {
        EXPECT_EQ(Joueurs[1].Nom, "Joueur 1");
        clic(1, 1);  // empty, nothing selected
        EXPECT_FALSE(Selection);
        // (30, 5) from the grid's top-left lies in the header row, so no square is pressed.
        QTest::mouseClick(grille, Qt::LeftButton, {},
                          grille->contentsRect().topLeft() + QPoint(30, 5));
        EXPECT_FALSE(Selection) << "a press on a header";
        clic(0, 6);  // the opponent's piece
        EXPECT_FALSE(Selection);
        clic(0, 0);
        EXPECT_TRUE(Selection);
        clic(0, 0);
        EXPECT_FALSE(Selection) << "a second click deselects";
        clic(0, 0);
        // Clicking another own piece while one is selected moves the selection there, as the start
        // column and row of 6 show.
        clic(6, 6);
        EXPECT_TRUE(Selection);
        EXPECT_EQ(colDep(), 6);
        EXPECT_EQ(ligDep(), 6);
        clic(3, 6);  // three columns away
        EXPECT_TRUE(AttenteHumain);
        // From (6, 6) to (5, 5) is one diagonal step; it is accepted and ends the wait.
        clic(5, 5);
        EXPECT_FALSE(AttenteHumain);
      },
      [&] {
        EXPECT_EQ(ecr.Coups->count(), 2);
        // Worked: column 6 is letter G and row 6 is shown as 7, so (6, 6) is G7 and (5, 5) is F6;
        // the row starts with the mover's side, 1.
        EXPECT_EQ(Ligne(ecr.Coups, 0), QString(QChar(1)) + "G7->F6");
        EXPECT_EQ(Regles::Case(Damier, 5, 5), 1);
        ecr.PlateauClick();  // the current cell is F6, now taken: nothing happens
        EXPECT_TRUE(AttenteHumain);
        // A library chosen for the waiting side plays this turn, and the game goes on.
        ecr.ChoisitJoueur(ecr.M_J1, "Premier");
      },
  });
  FermeModales modales;
  ecr.MJ_NouvPartieClick();
  EXPECT_TRUE(scenario.Fini());
  EXPECT_EQ(Joueurs[1].NbCoups + Joueurs[2].NbCoups, ecr.Coups->count());
  EXPECT_EQ(modales.Textes, QStringList{"Bravo !"});

  // Outside a human's wait a press selects nothing.
  const TCoup avant = CoupCourant;
  // Once the game is over no human is waiting, so this press leaves both Selection and CoupCourant
  // as they were.
  ecr.Plateau->SetCurrent(1, 1);
  ecr.PlateauClick();
  EXPECT_FALSE(Selection);
  EXPECT_EQ(CoupCourant, avant);
}

// The single step runs at side 1's first wait and quits, so MJ_NouvPartieClick returns with no
// move made and no result window.
TEST_F(JouePartie, QuittingDuringAHumanWaitEndsTheGameAtOnce) {
  TEcrPrin& ecr = Ouvre("divers");
  Scenario scenario({[&] { ecr.MJ_Quitter->trigger(); }});
  FermeModales modales;
  ecr.MJ_NouvPartieClick();
  EXPECT_TRUE(Application::Terminated());
  EXPECT_EQ(Joueurs[1].NbCoups, 0);
  EXPECT_EQ(ecr.Coups->count(), 0);
  EXPECT_TRUE(modales.Textes.isEmpty()) << "no result for a game cut short";
}

// Step 2 starts a new game from inside the running one; step 3 runs at that new game's first human
// wait and gives side 1 to Premier so it plays to its end.
TEST_F(JouePartie, ANewGameDuringAGameReplacesIt) {
  TEcrPrin& ecr = Ouvre("divers");
  ecr.ChoisitJoueur(ecr.M_J2, "Premier");
  int parties = 0;
  Scenario scenario({
      [&] {
        QTest::mouseClick(ecr.Plateau, Qt::LeftButton, {}, CentreCase(ecr.Plateau, 0, 0));
        QTest::mouseClick(ecr.Plateau, Qt::LeftButton, {}, CentreCase(ecr.Plateau, 1, 1));
      },
      [&] {
        EXPECT_EQ(ecr.Coups->count(), 2);
        ecr.MJ_NouvPartie->trigger();  // F2: this game ends, a new one starts
        ++parties;
      },
      [&] {
        EXPECT_EQ(ecr.Coups->count(), 0) << "the new game starts afresh";
        EXPECT_EQ(Joueurs[1].NbCoups, 0);
        ecr.ChoisitJoueur(ecr.M_J1, "Premier");
      },
  });
  FermeModales modales;
  ecr.MJ_NouvPartieClick();
  EXPECT_TRUE(scenario.Fini());
  EXPECT_EQ(parties, 1);
  // The game that was replaced produces no result message; only the second game does.
  EXPECT_EQ(modales.Textes, QStringList{"Bravo !"}) << "one result, for the game that ended";
  EXPECT_FALSE(ecr.PartieEnCours());
}

TEST_F(JouePartie, QuittingDuringAGameBetweenLibrariesEndsItAtTheNextTurn) {
  TEcrPrin& ecr = Ouvre("sauteurs");
  ecr.ChoisitJoueur(ecr.M_J1, "Sauteur");
  ecr.ChoisitJoueur(ecr.M_J2, "Sauteur");
  // These two jump back and forth for ever; the pump of each turn runs this timer.
  int coupsAuDepart = -1;
  // At interval 0 the pump fires whenever a turn processes events. After 6 rows it quits once; if
  // more than 20 rows follow, the quit went unheeded, and a new game is triggered only so the test
  // still ends, with the row check then failing.
  QTimer pompe;
  QObject::connect(&pompe, &QTimer::timeout, [&] {
    const int coups = ecr.Coups->count();
    if (coupsAuDepart < 0 && coups >= 6) {
      coupsAuDepart = coups;
      ecr.MJ_Quitter->trigger();
    } else if (coupsAuDepart >= 0 && coups > coupsAuDepart + 20) {
      ecr.MJ_NouvPartie->trigger();  // the game went on: end it some other way
    }
  });
  pompe.start(0);
  FermeModales modales;
  ecr.MJ_NouvPartieClick();
  pompe.stop();
  EXPECT_TRUE(Application::Terminated());
  EXPECT_FALSE(ecr.isVisible());
  EXPECT_EQ(ecr.Coups->count(), coupsAuDepart) << "no move after the quit";
  EXPECT_TRUE(modales.Textes.isEmpty()) << "no result for a game cut short";
  EXPECT_FALSE(ecr.PartieEnCours());
}

// Each click on the board at rest starts a game that Tricheur 1 ends at its first move; the timer
// notes whether the board still has a click handler while the result window is up.
TEST_F(JouePartie, AtRestAClickOnTheBoardStartsAGameAndUnderTheResultItDoesNothing) {
  TEcrPrin& ecr = Ouvre("tricheurs");
  ecr.ChoisitJoueur(ecr.M_J1, "Tricheur 1");  // each game ends at its first move
  ecr.ChoisitJoueur(ecr.M_J2, "Honnete");
  QStringList vues;
  QTimer modales;
  QObject::connect(&modales, &QTimer::timeout, [&] {
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale) return;
    if (modale == EcrResultat) vues.append(ecr.Plateau->OnClick ? "clic" : "aucun");
    modale->close();
  });
  modales.start(5);
  for (int partie = 1; partie <= 2; ++partie) {
    QTest::mouseClick(ecr.Plateau, Qt::LeftButton, {}, CentreCase(ecr.Plateau, 3, 3));
    // The click returns only after the game and its result window are done, so each game adds one
    // entry.
    EXPECT_EQ(vues.size(), partie) << "a game and its result";
  }
  EXPECT_EQ(vues, (QStringList{"aucun", "aucun"}));
  EXPECT_FALSE(ecr.PartieEnCours());
}
