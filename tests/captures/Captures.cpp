// Pictures of the windows as a user sees them, for a look by eye: the main window during
// and after a game, the result window, the about window and the tournament after a run.
// Usage: vorpex_captures <folder of players> <folder for the pictures>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "game/Programme.h"
#include "platform/Horloge.h"
#include "players/HoteJoueur.h"
#include "windows/UF_Tournoi.h"

namespace {

void Capture(QWidget* fenetre, const QString& dossier, const QString& nom) {
  fenetre->grab().save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  const QString sortie = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  QDir().mkpath(sortie);
  QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
  InitialiseApplication();
  HoteJoueur::Reglages().Programme = VORPEX_HOTE;
  Horloge::RemplaceDormeur([](int) {});

  TProgramme programme;
  TEcrPrin& ecr = programme.EcrPrin();
  ecr.show();
  const QStringList joueurs = ecr.EcrTournoi()->cbSelJoueur->count() > 0
                                  ? QStringList{ecr.EcrTournoi()->cbSelJoueur->itemText(0)}
                                  : QStringList{};
  if (joueurs.isEmpty()) return 1;
  ecr.ChoisitJoueur(ecr.M_J1, joueurs[0]);
  ecr.ChoisitJoueur(ecr.M_J2, joueurs[0]);

  // Half-way through a game, then its end with the result on top.
  int tours = 0;
  QTimer pendant;
  QObject::connect(&pendant, &QTimer::timeout, [&] {
    if (++tours == 20) Capture(&ecr, sortie, "partie");
    if (QWidget* modale = QApplication::activeModalWidget()) {
      Capture(&ecr, sortie, "fin");
      Capture(modale, sortie, "resultat");
      modale->close();
    }
  });
  pendant.start(0);
  ecr.MJ_NouvPartieClick();
  pendant.stop();

  QTimer::singleShot(0, [&] {
    Capture(EcrApropos, sortie, "apropos");
    EcrApropos->close();
  });
  ecr.Apropos2Click();

  ecr.MJ_TournoiClick();
  TEcrTournoi* tournoi = ecr.EcrTournoi();
  tournoi->cbSelJoueur->setEditText(joueurs[0]);
  tournoi->cbSelRef->setEditText(joueurs[0]);
  tournoi->btnGo->click();
  Capture(tournoi, sortie, "tournoi");
  return 0;
}
