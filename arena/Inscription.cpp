#include "arena/Inscription.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/Bibliotheque.h"

namespace Inscription {

namespace fs = std::filesystem;

std::vector<std::string> Dossier(const std::string& dossier, std::string& erreur) {
  const QDir dir(QFile::decodeName(dossier.c_str()));
  if (!dir.exists() || !dir.isReadable()) {
    erreur = dossier + " : ce dossier est introuvable ou illisible";
    return {};
  }
  std::vector<std::string> chemins;
  for (const QString& fichier : dir.entryList(
           {QStringLiteral("*") + Bibliotheque::Suffixe()},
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

std::optional<std::string> Empreinte(const std::string& chemin, std::string& erreur) {
  QFile fichier(QFile::decodeName(chemin.c_str()));
  QCryptographicHash hache(QCryptographicHash::Sha256);
  if (!fs::is_regular_file(chemin) || !fichier.open(QIODevice::ReadOnly) ||
      !hache.addData(&fichier)) {
    erreur = chemin + " : impossible de lire ce fichier";
    return std::nullopt;
  }
  return hache.result().toHex().toStdString();
}

std::vector<TSoumission> Regroupe(const std::vector<std::string>& empreintes) {
  std::vector<TSoumission> soumissions;
  std::map<std::string, std::size_t> premieres;  // content → its submission
  for (std::size_t i = 0; i < empreintes.size(); ++i) {
    const auto [place, nouvelle] = premieres.emplace(empreintes[i], soumissions.size());
    if (nouvelle || empreintes[i].empty()) {
      soumissions.push_back({i, {}});
    } else {
      soumissions[place->second].Doublons.push_back(i);
    }
  }
  return soumissions;
}

}  // namespace Inscription
