/*
 * Registers players: the paths given and the matching entries of each folder are merged, and paths
 * naming one file are dropped. Each remaining file is judged in its own THote and hashed; usable
 * files are grouped by content, and each group is named by the shortest path suffix that sets it
 * apart. Refusals and doubles are reported through Dit.
 */
#include "arena/Inscription.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <map>

#include "arena/Progression.h"
#include "hote/Description.h"
#include "platform/Ansi.h"
#include "platform/Bibliotheque.h"

namespace Inscription {

namespace fs = std::filesystem;

namespace {

// A path as the files of the run hold it: UTF-8.
std::string Utf8(const std::string& octets) {
  // Bytes in the system's local 8-bit encoding become UTF-8 through QString.
  return QString::fromLocal8Bit(octets).toStdString();
}

}  // namespace

std::optional<std::vector<std::string>> Dossier(const std::string& dossier, std::string& erreur) {
  const QDir dir(QFile::decodeName(dossier.c_str()));
  if (!dir.exists() || !dir.isReadable()) {
    erreur = dossier + " : ce dossier est introuvable ou illisible";
    return std::nullopt;
  }
  std::vector<std::string> chemins;
  // Entries of any kind match, hidden and system ones included, and they are sorted by name so
  // that a folder gives the same order on each run.
  for (const QString& fichier : dir.entryList(
           {QStringLiteral("*") + Bibliotheque::Suffixe(),
            QStringLiteral("*") + QString::fromUtf8(Description::kSuffixe)},
           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
    chemins.push_back((fs::path(dossier) / QFile::encodeName(fichier).toStdString()).string());
  }
  return chemins;
}

std::vector<std::string> Distincts(const std::vector<std::string>& chemins) {
  std::vector<std::string> distincts;
  std::vector<fs::path> vus;
  for (const std::string& chemin : chemins) {
    std::error_code ec;
    // Links and dot parts are resolved, so two spellings of one file compare equal. The first
    // spelling keeps its place in the order.
    const fs::path vrai = fs::weakly_canonical(chemin, ec);
    if (std::find(vus.begin(), vus.end(), vrai) != vus.end()) continue;
    vus.push_back(vrai);
    distincts.push_back(chemin);
  }
  return distincts;
}

std::vector<std::string> Etiquettes(const std::vector<std::string>& chemins) {
  // Each path's parts from the file back to the root, and how many of them its label takes.
  std::vector<std::vector<std::string>> parties;
  for (const std::string& chemin : chemins) {
    std::vector<std::string> p;
    for (const fs::path& morceau : fs::absolute(chemin).lexically_normal()) {
      // Parts are stored file first, without the root, so a label of length n is made of the last
      // n parts.
      if (!morceau.empty() && morceau != morceau.root_path()) p.insert(p.begin(), morceau.string());
    }
    parties.push_back(std::move(p));
  }
  std::vector<std::size_t> longueurs(chemins.size(), 1);
  const auto etiquette = [&](std::size_t i) {
    std::string e;
    for (std::size_t k = std::min(longueurs[i], parties[i].size()); k-- > 0;) {
      e += parties[i][k] + (k ? "/" : "");
    }
    return e;
  };
  // Each group that shares a label grows by one part, and the pass repeats until no label is
  // shared or no path has parts left. /a/x/j.so and /b/x/j.so go from j.so to x/j.so, then to
  // a/x/j.so and b/x/j.so.
  for (bool encore = true; encore;) {
    encore = false;
    std::map<std::string, std::vector<std::size_t>> memes;
    for (std::size_t i = 0; i < chemins.size(); ++i) memes[etiquette(i)].push_back(i);
    for (const auto& [e, indices] : memes) {
      if (indices.size() < 2) continue;
      for (std::size_t i : indices) {
        if (longueurs[i] < parties[i].size()) ++longueurs[i], encore = true;
      }
    }
  }
  std::vector<std::string> etiquettes;
  for (std::size_t i = 0; i < chemins.size(); ++i) etiquettes.push_back(etiquette(i));
  return etiquettes;
}

namespace {

bool Ajoute(QCryptographicHash& hache, const std::string& chemin) {
  QFile fichier(QFile::decodeName(chemin.c_str()));
  // True only for a regular file that opens and is read in full into the hash.
  return fs::is_regular_file(chemin) && fichier.open(QIODevice::ReadOnly) &&
         hache.addData(&fichier);
}

// A program's: its description and every file its command names, each after its path from
// the description's folder and its size, so that no two different sets of files read alike.
std::optional<std::string> EmpreinteProgramme(const std::string& chemin, std::string& erreur) {
  const std::optional<Description::TDescription> d = Description::Lit(chemin, erreur);
  const std::optional<std::vector<std::string>> fichiers =
      d ? Description::Contenu(*d, erreur) : std::nullopt;
  if (!fichiers) return std::nullopt;
  QCryptographicHash hache(QCryptographicHash::Sha256);
  for (const std::string& f : *fichiers) {
    std::error_code ec;
    const std::string nom = fs::path(f).lexically_relative(d->Dossier).string();
    // The header of name, size and null separators marks where each file's bytes begin and end, so
    // shifting bytes from one file into another changes the hash.
    const std::string entete = nom + '\0' + std::to_string(fs::file_size(f, ec)) + '\0';
    hache.addData(QByteArrayView(entete.data(), static_cast<qsizetype>(entete.size())));
    if (!Ajoute(hache, f)) {
      erreur = chemin + " : impossible de lire " + f;
      return std::nullopt;
    }
  }
  return hache.result().toHex().toStdString();
}

}  // namespace

std::optional<std::string> Empreinte(const std::string& chemin, std::string& erreur) {
  if (Description::EstDescription(chemin)) return EmpreinteProgramme(chemin, erreur);
  QCryptographicHash hache(QCryptographicHash::Sha256);
  if (!Ajoute(hache, chemin)) {
    erreur = chemin + " : impossible de lire ce fichier";
    return std::nullopt;
  }
  return hache.result().toHex().toStdString();
}

std::vector<TSoumission> Regroupe(const std::vector<std::string>& empreintes) {
  std::vector<TSoumission> soumissions;
  std::map<std::string, std::size_t> premieres;  // content → its submission
  for (std::size_t i = 0; i < empreintes.size(); ++i) {
    // The map holds the submission's index, not the file's. Example: x, y, x and an empty
    // fingerprint give {0,[2]}, {1,[]}, {3,[]}.
    const auto [place, nouvelle] = premieres.emplace(empreintes[i], soumissions.size());
    // An empty fingerprint always opens its own submission, even though the first one is stored in
    // the map.
    if (nouvelle || empreintes[i].empty()) {
      soumissions.push_back({i, {}});
    } else {
      soumissions[place->second].Doublons.push_back(i);
    }
  }
  return soumissions;
}

std::optional<TInscrits> Inscrit(const std::vector<std::string>& chemins,
                                 const std::vector<std::string>& dossiers,
                                 const THote::TReglages& reglages, std::string& erreur) {
  TInscrits e;
  std::vector<std::string> tous = chemins;
  for (const std::string& dossier : dossiers) {
    const std::optional<std::vector<std::string>> contenu = Dossier(dossier, erreur);
    // One unreadable folder fails the whole registration, with Dossier's reason.
    if (!contenu) return std::nullopt;
    if (contenu->empty()) {
      Dit(dossier + " : aucune bibliothèque de joueur ni description de programme dans ce dossier");
    }
    tous.insert(tous.end(), contenu->begin(), contenu->end());
  }
  // Given paths come before folder entries, so a file reached both ways keeps its given spelling.
  tous = Distincts(tous);

  // Judged first, so that a refused file does not lengthen the others' labels.
  struct TCandidat {
    std::string Chemin, Nom, Empreinte;
  };
  std::vector<TCandidat> utilisables;
  for (const std::string& chemin : tous) {
    // Each candidate gets its own host, which is asked to quit when juge leaves scope at the end
    // of the iteration.
    const THote juge(chemin, reglages);
    const THote::TJugement& jugement = juge.Jugement();
    std::string illisible;
    const std::optional<std::string> empreinte = Empreinte(chemin, illisible);
    if (!jugement.Utilisable || !empreinte) {
      Dit(chemin + " : " + (jugement.Utilisable ? illisible : jugement.Raison) +
          " ; ce joueur est écarté du tournoi");
      continue;
    }
    // The name's Windows-1252 bytes become UTF-8.
    utilisables.push_back({chemin, Ansi::VersQString(jugement.Nom()).toStdString(), *empreinte});
  }

  std::vector<std::string> empreintes;
  for (const TCandidat& c : utilisables) empreintes.push_back(c.Empreinte);
  const std::vector<TSoumission> soumissions = Regroupe(empreintes);
  std::vector<std::string> retenus;
  for (const TSoumission& s : soumissions) retenus.push_back(utilisables[s.Fichier].Chemin);
  // Players' labels are computed among kept files only, so a refused or doubled file does not
  // lengthen them.
  const std::vector<std::string> etiquettes = Etiquettes(retenus);
  // A copy is told apart from every file, played or not.
  std::vector<std::string> candidats;
  for (const TCandidat& c : utilisables) candidats.push_back(c.Chemin);
  // Copies' labels are computed among all usable files, so each copy is named apart from every one
  // of them.
  const std::vector<std::string> toutes = Etiquettes(candidats);
  for (std::size_t k = 0; k < soumissions.size(); ++k) {
    const TCandidat& c = utilisables[soumissions[k].Fichier];
    TTournoi::TInscrit inscrit{Utf8(etiquettes[k]), c.Nom, c.Empreinte};
    for (std::size_t d : soumissions[k].Doublons) {
      Dit(utilisables[d].Chemin + " : même contenu que " + c.Chemin +
          " ; une seule soumission sous deux noms, qui joue une fois, sous " + c.Chemin);
      inscrit.Copies.push_back({Utf8(toutes[d])});
    }
    e.Tournoi.Joueurs.push_back(std::move(inscrit));
    e.Chemins.push_back(c.Chemin);
  }
  return e;
}

}  // namespace Inscription
