/*
 * Builds the names under which a file's players are listed. A match's players come straight from
 * the identity. A tournament's players are named by Appellation from each roster entry, and any
 * name that two entries share, ignoring case, is rebuilt with its file. InscritDe maps a game's
 * side through that list.
 */
#include "journal/Appellations.h"

#include <QString>
#include <map>

namespace Journal {

std::vector<TIdentite::TJoueur> Inscrits(const TIdentite& identite) {
  // Without a tournament, the header's players are returned as they are, with no Appellation.
  if (!identite.Tournoi) return {identite.Joueurs.begin(), identite.Joueurs.end()};
  std::vector<std::string> noms, fichiers;
  for (const TTournoi::TInscrit& j : identite.Tournoi->Joueurs) {
    noms.push_back(Appellation(j.Auteur, j.Nom, j.Fichier, false));
    fichiers.push_back(j.Fichier);
  }
  // Two of one author and one name are told apart by their files too.
  std::map<QString, int> combien;
  // Case-folded, so "Hasard" and "hasard" count as one name.
  for (const std::string& nom : noms) ++combien[QString::fromStdString(nom).toCaseFolded()];
  std::vector<TIdentite::TJoueur> inscrits;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    const TTournoi::TInscrit& j = identite.Tournoi->Joueurs[i];
    const bool deux = combien[QString::fromStdString(noms[i]).toCaseFolded()] > 1;
    inscrits.push_back(
        {fichiers[i], deux ? Appellation(j.Auteur, j.Nom, j.Fichier, true) : noms[i]});
  }
  return inscrits;
}

std::string Appellation(const std::string& auteur, const std::string& nom,
                        const std::string& fichier, bool avecFichier) {
  // With no author the file is already shown, so avecFichier changes nothing here.
  if (auteur.empty()) return nom.empty() ? fichier : nom + " (" + fichier + ")";
  std::string entre = nom;
  // For example, ("Ana", "Hasard", "a.so", true) gives "Ana (Hasard, a.so)", and an empty name
  // gives "Ana (a.so)".
  if (avecFichier || nom.empty()) entre += (nom.empty() ? "" : ", ") + fichier;
  return auteur + " (" + entre + ")";
}

TIdentite::TJoueur InscritDe(const TIdentite& identite, const TPartieJouee& partie, int joueur) {
  // The whole list is rebuilt on each call, and at() throws std::out_of_range when the game's
  // index lies beyond it.
  return Inscrits(identite).at(
      static_cast<std::size_t>(partie.Joueurs[static_cast<std::size_t>(joueur)]));
}

}  // namespace Journal
