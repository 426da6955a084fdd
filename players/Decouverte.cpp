#include "Decouverte.h"

#include <QCollator>
#include <QDir>
#include <algorithm>
#include <array>

#include "Ansi.h"
#include "Bibliotheque.h"
#include "vorpex_joueur.h"

namespace Decouverte {

namespace {

// The entry for one library file, or an empty text when it is not a usable player.
QString Examine(const QString& chemin, const QString& fichier) {
  const Bibliotheque lib(QFile::encodeName(chemin).toStdString());
  if (!lib) return {};
  const auto nom = lib.Fonction<TGetPlayerName>("GetPlayerName");
  const auto taille = lib.Fonction<TGetBoardSize>("GetBoardSize");
  if (!nom || !taille || taille() != VORPEX_TAILLE) return {};
  std::array<char, VORPEX_TAILLE_NOM> tampon{};
  nom(tampon.data());
  return NomCompte(tampon.data()) + "=" + fichier;
}

}  // namespace

QString NomCompte(const char* tampon) {
  const auto longueur = static_cast<unsigned char>(tampon[0]);
  return Ansi::VersQString(std::string(tampon + 1, longueur));
}

QStringList ListeJoueurs(const QString& dossier) {
  const QDir dir(dossier);
  const QStringList fichiers = dir.entryList(
      {QStringLiteral("*") + Bibliotheque::Suffixe()},
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  QStringList liste;
  for (const QString& fichier : fichiers) {
    const QString entree = Examine(dir.filePath(fichier), fichier);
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
