// The game's start as a whole process, for timing from outside: its windows are created in
// the working folder, discovery of the folder's players included, shown, painted once, and
// closed. Run it offscreen in a folder of libraries:
//   cd dossier && QT_QPA_PLATFORM=offscreen /usr/bin/time -v build/bench/demarrage_jeu
#include <QApplication>

#include "game/Programme.h"
#include "players/HoteJoueur.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  HoteJoueur::Reglages().Programme = VORPEX_HOTE;
  InitialiseApplication();
  TProgramme programme;
  programme.EcrPrin().show();
  QCoreApplication::processEvents();
  return 0;
}
