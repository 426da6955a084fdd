#include "Decouverte.h"

#include <QCollator>
#include <QDir>
#include <algorithm>

#include "Ansi.h"
#include "Examen.h"

namespace Decouverte {

namespace {

// The entry for one library file, or an empty text when it is not a usable player.
QString Entree(const QString& chemin, const QString& fichier, std::ostream& refus) {
  const Examen::TExamen examen = Examen::Examine(QFile::encodeName(chemin).toStdString());
  if (!examen.Utilisable()) {
    refus << "Vorpex : " << QFile::encodeName(fichier).toStdString()
          << " ignoré : " << examen.Raison() << std::endl;
    return {};
  }
  return Ansi::VersQString(examen.Nom.Nom) + "=" + fichier;
}

}  // namespace

QStringList ListeJoueurs(const QString& dossier, std::ostream& refus) {
  const QDir dir(dossier);
  const QStringList fichiers = dir.entryList(
      {QStringLiteral("*") + Bibliotheque::Suffixe()},
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  QStringList liste;
  for (const QString& fichier : fichiers) {
    const QString entree = Entree(dir.filePath(fichier), fichier, refus);
    if (!entree.isEmpty()) liste.append(entree);
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(liste.begin(), liste.end(), [&collator](const QString& a, const QString& b) {
    return collator.compare(a, b) < 0;
  });
  return liste;
}

QString NomEntree(const QString& entree) {
  return entree.section(QLatin1Char('='), 0, 0);
}

QString FichierDe(const QStringList& liste, const QString& nom) {
  for (const QString& entree : liste) {
    const QString nomEntree = NomEntree(entree);
    if (nomEntree.compare(nom, Qt::CaseInsensitive) == 0) {
      return entree.mid(nomEntree.size() + 1);
    }
  }
  return {};
}

}  // namespace Decouverte
