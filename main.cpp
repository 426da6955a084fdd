#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

#include "game/Arguments.h"
#include "game/Programme.h"
#include "journal/Fichiers.h"

int main(int argc, char** argv) {
  // Help is a question for a terminal: answered before Qt looks for a display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--aide") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(UsageVorpex().toStdString().c_str(), stdout);
      return 0;
    }
  }
  QApplication app(argc, argv);
  InitialiseApplication();
  const TArguments ligne = LitArguments(QCoreApplication::arguments().mid(1));
  if (ligne.Aide) {
    std::fputs(UsageVorpex().toStdString().c_str(), stdout);
    return 0;
  }
  std::string erreur = ligne.Erreur.toStdString();
  // A game to replay is read and checked before any window opens: a refusal opens none.
  std::optional<Journal::TPartieLue> revue;
  if (erreur.empty() && !ligne.Revoir.isEmpty()) {
    revue = Journal::PartieDuFichier(ligne.Revoir.toStdString(), ligne.Partie, erreur);
  }
  if (!erreur.empty()) {
    std::fprintf(stderr, "Vorpex : %s\n", erreur.c_str());
    if (!ligne.Erreur.isEmpty()) std::fputs(UsageVorpex().toStdString().c_str(), stderr);
    return 1;
  }
  TProgramme programme;
  programme.EcrPrin().show();
  if (revue) programme.EcrPrin().Revoit(ligne.Revoir, *revue);
  return QApplication::exec();
}
