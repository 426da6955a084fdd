#include "journal/Appellations.h"

#include <QString>
#include <map>

namespace Journal {

std::vector<std::string> Appellations(const std::vector<std::string>& noms,
                                      const std::vector<std::string>& etiquettes) {
  std::map<QString, int> combien;
  for (const std::string& nom : noms) ++combien[QString::fromStdString(nom).toCaseFolded()];
  std::vector<std::string> appellations;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    if (noms[i].empty()) {
      appellations.push_back(etiquettes[i]);
    } else if (combien[QString::fromStdString(noms[i]).toCaseFolded()] > 1) {
      appellations.push_back(noms[i] + " (" + etiquettes[i] + ")");
    } else {
      appellations.push_back(noms[i]);
    }
  }
  return appellations;
}

std::vector<TIdentite::TJoueur> Inscrits(const TIdentite& identite) {
  if (!identite.Tournoi) return {identite.Joueurs.begin(), identite.Joueurs.end()};
  std::vector<std::string> noms, fichiers;
  for (const TTournoi::TInscrit& j : identite.Tournoi->Joueurs) {
    noms.push_back(j.Nom);
    fichiers.push_back(j.Fichier);
  }
  const std::vector<std::string> appellations = Appellations(noms, fichiers);
  std::vector<TIdentite::TJoueur> inscrits;
  for (std::size_t i = 0; i < noms.size(); ++i) inscrits.push_back({fichiers[i], appellations[i]});
  return inscrits;
}

TIdentite::TJoueur InscritDe(const TIdentite& identite, const TPartieJouee& partie, int joueur) {
  return Inscrits(identite).at(
      static_cast<std::size_t>(partie.Joueurs[static_cast<std::size_t>(joueur)]));
}

}  // namespace Journal
