// The tournament window and its runner.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "game/Mcycles.h"
#include "rowgrid/UC_RowGrid.h"
#include "tests/game/Fenetres.h"
#include "windows/UF_Tournoi.h"

namespace {

// Collects every cell text of one grid row, label column first, so tests can compare whole rows or
// rebuild the tab-separated clipboard text.
QStringList Ligne(TRowGrid* grille, int ligne) {
  QStringList cellules;
  for (int c = 0; c < grille->ColCount(); ++c) cellules.append(grille->CellText(ligne, c));
  return cellules;
}

}  // namespace

// Fixture whose Ouvre opens the main window on a fixture folder, opens the tournament window
// through its menu action and types the tested and reference names into the two editable combo
// boxes; an empty name leaves a field blank.
class Tournoi : public FenetresTest {
 protected:
  TEcrTournoi* Ouvre(const QString& dossier, const QString& teste, const QString& reference) {
    TEcrPrin& ecr = FenetresTest::Ouvre(dossier);
    ecr.MJ_TournoiClick();
    TEcrTournoi* tournoi = ecr.EcrTournoi();
    // setEditText only changes the typed text and selects no item, so currentIndex stays -1, as
    // the layout test checks.
    tournoi->cbSelJoueur->setEditText(teste);
    tournoi->cbSelRef->setEditText(reference);
    return tournoi;
  }
};

// Checks geometry, the stay-on-top flag, the names both combo boxes offer, the results grid's
// columns, and that closing only hides the window.
TEST_F(Tournoi, TheWindowIsLaidOutAsDesigned) {
  TEcrTournoi* tournoi = Ouvre("divers", "", "");
  EXPECT_TRUE(tournoi->isVisible());
  EXPECT_EQ(tournoi->windowTitle(), "EcrTournoi");
  EXPECT_EQ(tournoi->size(), QSize(724, 209));
  EXPECT_EQ(tournoi->pos(), QPoint(14, 133));
  EXPECT_TRUE(tournoi->windowFlags() & Qt::WindowStaysOnTopHint);
  // Names differing only in case, such as Double and DOUBLE, are separate entries, kept in this
  // order.
  const QStringList joueurs = {"A&B", "Double",  "DOUBLE",     "Humain",
                               "Nom", "Premier", "Sans Calcul"};
  for (QComboBox* liste : {tournoi->cbSelJoueur, tournoi->cbSelRef}) {
    QStringList items;
    for (int i = 0; i < liste->count(); ++i) items.append(liste->itemText(i));
    EXPECT_EQ(items, joueurs);
    EXPECT_EQ(liste->currentIndex(), -1);
  }
  TRowGrid* grille = tournoi->Resultats;
  EXPECT_EQ(grille->ColCount(), 11);
  EXPECT_EQ(grille->ColNames()[1], "Partie 1");
  EXPECT_EQ(grille->ColNames()[10], "Partie 10");
  // Eleven columns: the label column is 67 pixels wide, then ten game columns of 65 each.
  std::vector<int32_t> attendu(11, 65);
  attendu[0] = 67;
  EXPECT_EQ(grille->ColWidths(), attendu);
  EXPECT_FALSE(grille->ReadOnly());
  EXPECT_FALSE(grille->SortEnable());
  EXPECT_EQ(grille->ClipBoardId(), 0);

  tournoi->btnQuitte->click();
  EXPECT_FALSE(tournoi->isVisible()) << "closing only hides it";
  // The menu action shows the same object again, so the pointer taken before closing is still the
  // window.
  Programme->EcrPrin().MJ_TournoiClick();
  EXPECT_TRUE(tournoi->isVisible());
}

// Ten games between two copies of one player: row labels, per-game piece counts and the megacycle
// format under a French locale.
TEST_F(Tournoi, TenGamesFillTheGridFollowingTheTestedPlayer) {
  // Under French settings the decimal separator is a comma.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  TEcrTournoi* tournoi = Ouvre("ferrox", "Ferrox (V1.1)", "Ferrox (V1.1)");
  TEcrPrin& ecr = Programme->EcrPrin();
  bool goPendant = true;
  // A zero-delay timer fires only once the event loop turns, which during the run happens inside
  // the click; if Go stayed enabled there, or the run returned first, goPendant would be true and
  // the check below would fail.
  QTimer::singleShot(0, [&] { goPendant = tournoi->btnGo->isEnabled(); });
  // modales gathers the text of each modal window raised during the run, checked at the end.
  FermeModales modales;
  tournoi->btnGo->click();

  TRowGrid* grille = tournoi->Resultats;
  EXPECT_EQ(grille->RowCount(), 4);
  EXPECT_EQ(Ligne(grille, 0)[0], "J1, pions");
  EXPECT_EQ(Ligne(grille, 1)[0], "J2, pions");
  EXPECT_EQ(Ligne(grille, 2)[0], "J1, Mcycles");
  EXPECT_EQ(Ligne(grille, 3)[0], "J2, Mcycles");
  // Digits, a comma, then exactly two decimals, e.g. 1234,57.
  const QRegularExpression mcycles(QStringLiteral("^\\d+,\\d\\d$"));
  for (int partie = 1; partie <= 10; ++partie) {
    const int j1 = grille->CellText(0, partie).toInt(), j2 = grille->CellText(1, partie).toInt();
    // The board has 49 squares, so the two counts together lie between 1 and 49.
    EXPECT_TRUE(j1 + j2 <= 49 && j1 + j2 > 0) << partie;
    // Each game but the tenth must end with a full board or one side at zero pieces.
    EXPECT_TRUE(j1 + j2 == 49 || j1 == 0 || j2 == 0 || partie == 10) << partie;
    EXPECT_TRUE(mcycles.match(grille->CellText(2, partie)).hasMatch()) << partie;
    EXPECT_TRUE(mcycles.match(grille->CellText(3, partie)).hasMatch()) << partie;
  }
  // The last game's counts, seen from the tested player on side 2.
  EXPECT_EQ(grille->CellText(0, 10), QString::number(NbPions[2]));
  EXPECT_EQ(grille->CellText(1, 10), QString::number(NbPions[1]));
  EXPECT_EQ(grille->CellText(2, 10), TexteMcycles(Joueurs[2].Cycles));
  EXPECT_TRUE(modales.Textes.isEmpty()) << "no result window between tournament games";
  EXPECT_FALSE(goPendant) << "Go ! waits for the end of the run";
  EXPECT_TRUE(tournoi->btnGo->isEnabled());
  // The reference stays on side 1 and the tested player on side 2.
  EXPECT_TRUE(Item(ecr.M_J1, "Ferrox (V1.1)")->isChecked());
  EXPECT_TRUE(Item(ecr.M_J2, "Ferrox (V1.1)")->isChecked());
  EXPECT_TRUE(Joueurs[1].EstVirtuel() && Joueurs[2].EstVirtuel());
  // The default locale is process-wide; it is set back to C so later tests do not inherit the
  // comma.
  QLocale::setDefault(QLocale::c());
}

// A program plays each game in a process of its own, where a library keeps its process: from
// the same position, its moves the same from a fresh start, every game is the same game
// (both sides share the program, as they would share a library).
TEST_F(Tournoi, AProgramPlaysTenGamesEachInAFreshProcess) {
  TEcrTournoi* tournoi = Ouvre("programmes", "Glouton (Python)", "Glouton (Python)");
  FermeModales modales;
  tournoi->btnGo->click();
  TRowGrid* grille = tournoi->Resultats;
  // The first game must end with pieces on the board.
  EXPECT_GT(grille->CellText(0, 1).toInt() + grille->CellText(1, 1).toInt(), 0);
  for (int partie = 2; partie <= 10; ++partie) {
    // The J1 rows follow the tested player, on side 2 in the second half.
    const int j1 = partie <= 5 ? 0 : 1;
    EXPECT_EQ(grille->CellText(j1, partie), grille->CellText(0, 1)) << partie;
    EXPECT_EQ(grille->CellText(1 - j1, partie), grille->CellText(1, 1)) << partie;
  }
  EXPECT_TRUE(modales.Textes.isEmpty()) << modales.Textes.join(", ").toStdString();
  // After the second half the tested player sits on side 2.
  EXPECT_EQ(Joueurs[2].Nom, "Glouton (Python)");
}

// Row 0 beats row 1 in all ten games only if row 0 tracks Ferrox on both sides of the swap.
TEST_F(Tournoi, TheJ1RowsFollowTheTestedPlayerAcrossTheSwap) {
  TEcrTournoi* tournoi = Ouvre("ferrox", "Ferrox (V1.1)", "Naif");
  tournoi->btnGo->click();
  TRowGrid* grille = tournoi->Resultats;
  for (int partie = 1; partie <= 10; ++partie) {
    EXPECT_GT(grille->CellText(0, partie).toInt(), grille->CellText(1, partie).toInt())
        << "the searching player beats the naive one, game " << partie;
  }
  EXPECT_EQ(Joueurs[1].Nom, "Naif");
  EXPECT_EQ(Joueurs[2].Nom, "Ferrox (V1.1)");
}

// Cycles are divided by a million and printed with two decimals, the locale's separator and no
// grouping: 1234567890 gives 1234.57 or 1234,57, and 4994999 gives 4.99.
TEST_F(Tournoi, MegacyclesFollowTheLocale) {
  struct Cas {
    std::int64_t cycles;
    QLocale locale;
    const char* texte;
  } cas[] = {
      {1234567890, QLocale(QLocale::French, QLocale::France), "1234,57"},
      {1234567890, QLocale::c(), "1234.57"},
      {0, QLocale(QLocale::French, QLocale::France), "0,00"},
      {4994999, QLocale::c(), "4.99"},
      {12345678901234, QLocale(QLocale::German, QLocale::Germany), "12345678,90"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteMcycles(c.cycles, c.locale), c.texte);
}

// Each cheat raises one modal window, ten in all, and the run still plays every game.
TEST_F(Tournoi, ACheatingTestedPlayerLosesEveryGameAndTheRunGoesOn) {
  TEcrTournoi* tournoi = Ouvre("tricheurs", "Tricheur 2", "Honnete");
  FermeModales modales;
  tournoi->btnGo->click();
  TRowGrid* grille = tournoi->Resultats;
  for (int partie = 1; partie <= 10; ++partie) {
    // The tested cheater ends every game with no pieces.
    EXPECT_EQ(grille->CellText(0, partie), "0") << partie;
    // Side 2 cheats after one move of side 1's: the reference then holds 3 pieces.
    EXPECT_EQ(grille->CellText(1, partie), partie <= 5 ? "2" : "3") << partie;
  }
  EXPECT_EQ(modales.Textes.size(), 10);
  EXPECT_EQ(modales.Textes.front(), QString::fromUtf8("Tricheur 2 a tenté de tricher !"));
}

// Ctrl-clicks mark rows 0 and 2, and Ctrl+C copies the marked rows as tab-separated lines joined
// by a newline; Ctrl+X and Ctrl+V must leave the four rows and their labels as they were.
TEST_F(Tournoi, MarkedResultRowsAreCopiedButNeverCutNorPasted) {
  TEcrTournoi* tournoi = Ouvre("tricheurs", "Tricheur 2", "Honnete");
  FermeModales modales;
  tournoi->btnGo->click();
  TRowGrid* grille = tournoi->Resultats;
  // Turns a cell rectangle into widget coordinates by offsetting it from the client area's
  // top-left, so each click lands mid-cell.
  const auto centre = [grille](int ligne, int col) {
    const TRect r = grille->CellRect(ligne, col);
    return grille->ClientRect().topLeft() + QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  QTest::mouseClick(grille, Qt::LeftButton, Qt::ControlModifier, centre(0, 3));
  QTest::mouseClick(grille, Qt::LeftButton, Qt::ControlModifier, centre(2, 5));
  QTest::keyClick(grille, Qt::Key_C, Qt::ControlModifier);
  const QString attendu = Ligne(grille, 0).join('\t') + '\n' + Ligne(grille, 2).join('\t');
  EXPECT_EQ(QApplication::clipboard()->text(), attendu);
  // The label is followed by the cheater's zero in games 1 and 2.
  EXPECT_TRUE(attendu.startsWith("J1, pions\t0\t0"));

  QTest::keyClick(grille, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(grille, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grille->RowCount(), 4);
  EXPECT_EQ(Ligne(grille, 0)[0], "J1, pions");
  EXPECT_EQ(Ligne(grille, 2)[0], "J1, Mcycles");
}

// With both fields empty, the run plays the players already chosen in the main window's menus.
TEST_F(Tournoi, EmptyFieldsPlayTheCurrentPlayersWithoutSwapping) {
  TEcrTournoi* tournoi = Ouvre("tricheurs", "", "");
  TEcrPrin& ecr = Programme->EcrPrin();
  ecr.ChoisitJoueur(ecr.M_J1, "Tricheur 1");
  ecr.ChoisitJoueur(ecr.M_J2, "Honnete");
  FermeModales modales;
  tournoi->btnGo->click();
  TRowGrid* grille = tournoi->Resultats;
  for (int partie = 1; partie <= 10; ++partie) {
    // Side 1 cheats at once every game: "J1" is side 1 first, then side 2.
    EXPECT_EQ(grille->CellText(0, partie), partie <= 5 ? "0" : "2") << partie;
    EXPECT_EQ(grille->CellText(1, partie), partie <= 5 ? "2" : "0") << partie;
  }
  // Side 1 still holds the cheater after the run, so the players were never swapped.
  EXPECT_EQ(Joueurs[1].Nom, "Tricheur 1");
}

// A timer changes the tested name while the first game runs; only games 6 to 10 use the new name.
TEST_F(Tournoi, TheSecondHalfReadsThePlayerFieldsAgain) {
  TEcrTournoi* tournoi = Ouvre("tricheurs", "Tricheur 2", "Honnete");
  // An edit made while the first game runs: the tested player becomes an honest one.
  QTimer pompe;
  QObject::connect(&pompe, &QTimer::timeout, [&] {
    // The timer has zero interval and fires on every pass of the event loop, but it edits only
    // while a game is in progress, so the edit comes after Go.
    if (Programme->EcrPrin().PartieEnCours()) tournoi->cbSelJoueur->setEditText("Honnete");
  });
  pompe.start(0);
  FermeModales modales;
  tournoi->btnGo->click();
  pompe.stop();
  TRowGrid* grille = tournoi->Resultats;
  for (int partie = 1; partie <= 10; ++partie) {
    EXPECT_EQ(grille->CellText(0, partie) == "0", partie <= 5) << "game " << partie;
  }
  // Both sides end as Honnete, since the second half took the edited name.
  EXPECT_EQ(Joueurs[1].Nom, "Honnete");
  EXPECT_EQ(Joueurs[2].Nom, "Honnete");
}

TEST_F(Tournoi, ALibraryThatCrashesInTheThirdGameLosesItAndTheRunGoesOn) {
  TEcrTournoi* tournoi = Ouvre("defaillances", "Plante En 3", "Honnete");
  FermeModales modales;
  tournoi->btnGo->click();
  TRowGrid* grille = tournoi->Resultats;
  for (int partie = 1; partie <= 10; ++partie) {
    // Two players of the first legal move end 18 to 31; the third game ends at its first
    // move, with the reference's two pieces.
    const QStringList attendu = partie == 3   ? QStringList{"0", "2"}
                                : partie <= 5 ? QStringList{"18", "31"}
                                              : QStringList{"31", "18"};
    EXPECT_EQ((QStringList{grille->CellText(0, partie), grille->CellText(1, partie)}), attendu)
        << "game " << partie;
    // The Mcycles row is filled even for the game that crashed.
    EXPECT_FALSE(grille->CellText(2, partie).isEmpty()) << "game " << partie;
  }
  EXPECT_TRUE(modales.Textes.isEmpty()) << "nothing to close between games";
  EXPECT_TRUE(tournoi->btnGo->isEnabled());
}
