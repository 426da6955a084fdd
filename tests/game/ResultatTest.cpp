// The result window and the about window.
#include <QLabel>
#include <QTextEdit>

#include "platform/Couleurs.h"
#include "tests/game/Fenetres.h"

using Resultat = FenetresTest;

// Worked: 1001 ms over 2 moves gives 500 and 5 cycles give 2.5, shown as 3; 7 and 7 give 3 ms and
// 3.5, shown as 4; -7 and -5 give -3 ms and -2.5, shown as -3, so milliseconds truncate toward
// zero and cycles round halves away from zero; zero moves gives the "n'a pas eu à jouer" text;
// 1234567890123 cycles in one move are shown whole.
TEST_F(Resultat, LinesGiveIntegerMillisecondsAndRoundedCycles) {
  Ouvre("divers");
  struct Cas {
    std::int32_t ms;
    std::int64_t cycles;
    std::int32_t coups;
    const char* ligne;
  } cas[] = {
      {0, 0, 0, "Nom : n'a pas eu à jouer !"},
      {1001, 5, 2, "Nom : 500 ms (3 cycles)"},
      {7, 7, 2, "Nom : 3 ms (4 cycles)"},
      {-7, -5, 2, "Nom : -3 ms (-3 cycles)"},
      {9, 1234567890123, 1, "Nom : 9 ms (1234567890123 cycles)"},
  };
  for (const Cas& c : cas) {
    Joueurs[2].Nom = "Nom";
    Joueurs[2].TempsMs = c.ms;
    Joueurs[2].Cycles = c.cycles;
    Joueurs[2].NbCoups = c.coups;
    EXPECT_EQ(LigneResultat(2), QString::fromUtf8(c.ligne));
  }
}

TEST_F(Resultat, TheWinnerIsCentredInCapitalsOnItsColour) {
  Ouvre("divers");
  TEcrResultat* ecr = EcrResultat;
  Joueurs[1].Nom = QString::fromUtf8("éric à la plage");
  Joueurs[2].Nom = "Ferrox";
  Joueurs[1].NbCoups = 3;
  Joueurs[2].NbCoups = 0;
  ecr->Remplit(1);
  ecr->show();
  // Only the ASCII letters become capitals; é and à are left as they were.
  EXPECT_EQ(ecr->lblGagnant->text(), QString::fromUtf8("éRIC à LA PLAGE"));
  // Side 1's winner is drawn on aqua; for side 2 the same label turns green.
  EXPECT_EQ(ecr->lblGagnant->palette().color(QPalette::Window), Couleurs::clAqua());
  // Centred in the window's 336-pixel width; a 60-character name makes the label wider than that,
  // so the same formula gives a negative x.
  EXPECT_EQ(ecr->lblGagnant->x(), (336 - ecr->lblGagnant->width()) / 2);
  EXPECT_EQ(ecr->lblJ2->text(), QString::fromUtf8("Ferrox : n'a pas eu à jouer !"));
  EXPECT_EQ(ecr->pos(), QPoint(246, 196));
  EXPECT_EQ(ecr->size(), QSize(336, 196));
  ecr->hide();

  Joueurs[2].Nom = QString(60, 'w');
  ecr->Remplit(2);
  ecr->show();
  EXPECT_LT(ecr->lblGagnant->x(), 0) << "wider than the window, still centred";
  EXPECT_EQ(ecr->lblGagnant->palette().color(QPalette::Window), Couleurs::clGreen());
  ecr->hide();
}

TEST_F(Resultat, TheAboutWindowClosesOnAClickOnAnyOfItsTexts) {
  Ouvre("divers");
  TEcrApropos* ecr = EcrApropos;
  const QStringList lignes = ecr->Memo1->toPlainText().split('\n');
  ASSERT_EQ(lignes.size(), 16);
  EXPECT_EQ(lignes[4], "NOTE :");
  EXPECT_TRUE(lignes[3].isEmpty() && lignes[10].isEmpty() && lignes[12].isEmpty());
  EXPECT_EQ(lignes[15],
            QString::fromUtf8("Ctrl-X permet à tout moment de quitter le jeu, sauf quand le PC "
                              "réfléchit."));
  EXPECT_EQ(ecr->Label1->text(), "VORPEX V 2.2");
  EXPECT_EQ(ecr->windowTitle(), "A propos de moi :");

  // Each of the three labels and the memo's viewport gets its own exec; the single shot runs
  // inside that exec's event loop.
  for (QWidget* texte : {static_cast<QWidget*>(ecr->Label1), static_cast<QWidget*>(ecr->Label2),
                         static_cast<QWidget*>(ecr->Label3), ecr->Memo1->viewport()}) {
    bool ouverte = false;
    QTimer::singleShot(0, [&] {
      ouverte = ecr->isVisible();
      QTest::mouseClick(ecr, Qt::LeftButton, {}, QPoint(2, 100));  // a margin: nothing
      EXPECT_TRUE(ecr->isVisible());
      QTest::mouseClick(texte, Qt::LeftButton, {}, QPoint(5, 5));
    });
    // exec returns only after the click on the text has closed the window.
    ecr->exec();
    EXPECT_TRUE(ouverte);
    EXPECT_FALSE(ecr->isVisible());
  }
}

TEST_F(Resultat, EscapeClosesNeitherTheResultNorTheAboutWindow) {
  Ouvre("divers");
  EcrResultat->Remplit(1);
  for (QDialog* fenetre : {static_cast<QDialog*>(EcrResultat), static_cast<QDialog*>(EcrApropos)}) {
    bool ouverte = false;
    QTimer::singleShot(0, [&] {
      // Escape goes first to the focused widget, if there is one, then to the dialog itself; the
      // close that follows is what ends exec so the loop can go on.
      QWidget* cible = fenetre->focusWidget() ? fenetre->focusWidget() : fenetre;
      QTest::keyClick(cible, Qt::Key_Escape);
      QTest::keyClick(fenetre, Qt::Key_Escape);
      ouverte = fenetre->isVisible();
      fenetre->close();  // as the title bar's close button does
    });
    fenetre->exec();
    EXPECT_TRUE(ouverte) << fenetre->objectName().toStdString();
    EXPECT_FALSE(fenetre->isVisible());
  }
}
