// The tournament: ten games between a tested player and a reference player, five with
// each colour, written into the tournament window's grid after each game.
#include <QComboBox>
#include <QPushButton>

#include "game/Mcycles.h"
#include "game/ModeClic.h"
#include "game/UF_Vorpex.h"
#include "platform/Application.h"
#include "rowgrid/UC_RowGrid.h"
#include "windows/UF_Tournoi.h"

void TEcrPrin::LancerTournoi() {
  CommandeDeJeu([this] {
    TRowGrid* grille = FEcrTournoi->Resultats;
    grille->SetRowCount(0);
    grille->SetRowCount(4);
    const QString etiquettes[] = {QStringLiteral("J1, pions"), QStringLiteral("J2, pions"),
                                  QStringLiteral("J1, Mcycles"), QStringLiteral("J2, Mcycles")};
    for (int ligne = 0; ligne < 4; ++ligne) {
      grille->SetDataRow(ligne);
      grille->SetCell(0, etiquettes[ligne]);
    }

    // One run at a time; a side left to the mouse plays with it.
    FEcrTournoi->btnGo->setEnabled(false);
    const TModeClic saisie(Plateau, [this] { PlateauClick(); });

    FPartiesTournoi.clear();
    for (int partie = 1; partie <= 10; ++partie) {
      if (partie == 1 || partie == 6) {
        // Read at each half, so that an edit made during the first half is used for the swap.
        const QString teste = FEcrTournoi->cbSelJoueur->currentText();
        const QString reference = FEcrTournoi->cbSelRef->currentText();
        ChoisitJoueur(M_J1, partie == 1 ? teste : reference);
        ChoisitJoueur(M_J2, partie == 1 ? reference : teste);
      }
      JouePartie();
      if (PartieAbandonnee() || Application::Terminated()) break;
      if (FCarnet.Derniere()) FPartiesTournoi.push_back(*FCarnet.Derniere());
      // The "J1" rows follow the tested player, whichever side it played.
      const int j1 = partie <= 5 ? 1 : 2, j2 = 3 - j1;
      const QString cellules[] = {QString::number(NbPions[j1]), QString::number(NbPions[j2]),
                                  TexteMcycles(Joueurs[j1].Cycles),
                                  TexteMcycles(Joueurs[j2].Cycles)};
      for (int ligne = 0; ligne < 4; ++ligne) {
        grille->SetDataRow(ligne);
        grille->SetCell(partie, cellules[ligne]);
      }
    }

    FEcrTournoi->btnGo->setEnabled(true);
  });
}
