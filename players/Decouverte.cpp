#include "players/Decouverte.h"

#include <QCollator>
#include <QDir>
#include <algorithm>
#include <thread>
#include <vector>

#include "hote/Description.h"
#include "platform/Ansi.h"
#include "platform/Bibliotheque.h"
#include "players/HoteJoueur.h"

namespace Decouverte {

namespace {

// Hosts at work at once, each examining libraries one after the other: a host spends much
// of its time starting, or waiting for its runner, so a few more than the processors keep
// them busy, and going on with the next library spares most of those starts.
std::size_t CoteACote() {
  return std::max<std::size_t>(2, 2 * std::thread::hardware_concurrency());
}

// Every library examined in a host as discovery would examine it loaded here, by a few
// hosts side by side, each verdict in its file's place: a library that exits, crashes or
// hangs meanwhile is refused for it.
std::vector<THote::TJugement> ExamineTout(const std::vector<std::string>& chemins) {
  const std::size_t hotes = std::min(CoteACote(), chemins.size());
  std::vector<THote::TJugement> verdicts(chemins.size());
  // A host dies with the thread that started it: each worker keeps its own, and takes every
  // hotes-th library.
  const auto travaille = [&](std::size_t premier) {
    std::vector<std::string> siens;
    for (std::size_t i = premier; i < chemins.size(); i += hotes) siens.push_back(chemins[i]);
    std::vector<THote::TJugement> leurs = THote::Examine(std::move(siens), HoteJoueur::Reglages());
    for (std::size_t k = 0; k < leurs.size(); ++k)
      verdicts[premier + k * hotes] = std::move(leurs[k]);
  };
  std::vector<std::thread> travailleurs;
  for (std::size_t t = 0; t < hotes; ++t) travailleurs.emplace_back(travaille, t);
  for (std::thread& t : travailleurs) t.join();
  return verdicts;
}

}  // namespace

QStringList ListeJoueurs(const QString& dossier, std::ostream& refus) {
  const QDir dir(dossier);
  const QStringList fichiers = dir.entryList(
      {QStringLiteral("*") + Bibliotheque::Suffixe(),
       QStringLiteral("*") + QString::fromUtf8(Description::kSuffixe)},
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  std::vector<std::string> chemins;
  for (const QString& fichier : fichiers) {
    chemins.push_back(QFile::encodeName(dir.filePath(fichier)).toStdString());
  }
  const std::vector<THote::TJugement> verdicts = ExamineTout(chemins);

  QStringList liste;
  for (qsizetype i = 0; i < fichiers.size(); ++i) {
    const THote::TJugement& verdict = verdicts[static_cast<std::size_t>(i)];
    if (verdict.Utilisable) {
      liste.append(Ansi::VersQString(verdict.Nom()) + "=" + fichiers[i]);
    } else {
      refus << "Vorpex : " << QFile::encodeName(fichiers[i]).toStdString()
            << " ignoré : " << verdict.Raison << std::endl;
    }
  }
  if (const std::string bac = THote::RefusDuBac(); !bac.empty() && !fichiers.isEmpty()) {
    refus << "Vorpex : le système refuse les espaces de noms du noyau (" << bac
          << ") : les joueurs tournent sans isolement." << std::endl;
  } else if (const std::string manques = THote::ManquesDuBac();
             !manques.empty() && !fichiers.isEmpty()) {
    refus << "Vorpex : le système refuse une part de l'isolement des joueurs (" << manques
          << ") : ils tournent avec le reste." << std::endl;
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
