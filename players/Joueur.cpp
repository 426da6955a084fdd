#include "Joueur.h"

#include <QFile>

void TJoueur::Libere() {
  HLib.Libere();
  CalculeCoup = nullptr;
}

void TJoueur::Charge(const QString& chemin) {
  Libere();
  if (chemin.isEmpty()) return;
  HLib = Bibliotheque(QFile::encodeName(chemin).toStdString());
  CalculeCoup = HLib.Fonction<TComputeMove>("ComputeMove");
  if (!CalculeCoup) HLib.Libere();
}
