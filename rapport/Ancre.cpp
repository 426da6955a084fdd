/*
 * Builds a run's summary and resolves the command line's anchor into the index of a tournament
 * player. An anchor on a match is refused with a reason, and a missing anchor gives a plain
 * summary.
 */
#include "rapport/Ancre.h"

#include <algorithm>

#include "journal/Appellations.h"

namespace {

// The one player that the anchor names, by its file first, then by its name as the lists
// give it, then by the name it gives.
std::optional<int> Ancre(const TTournoi& t, const std::string& nom, std::string& erreur) {
  // Both lists are filled in t.Joueurs order, so a position in any of them is the player's index.
  std::vector<std::string> noms, fichiers;
  for (const TTournoi::TInscrit& j : t.Joueurs) {
    noms.push_back(j.Nom);
    fichiers.push_back(j.Fichier);
  }
  // Lists are tried in order, and the first one that holds the name at all decides. One hit gives
  // its index; several are an error even if a later list would single out one player. For example,
  // "a.so" is settled by the files before any name is looked at.
  for (const std::vector<std::string>& liste :
       {fichiers, Journal::Appellations(noms, fichiers), noms}) {
    const auto n = std::count(liste.begin(), liste.end(), nom);
    if (n == 1) return static_cast<int>(std::find(liste.begin(), liste.end(), nom) - liste.begin());
    if (n > 1) {
      erreur =
          "--ancre : plusieurs joueurs s'appellent « " + nom + " » ; nommez-le par son fichier";
      return std::nullopt;
    }
  }
  erreur = "--ancre : aucun joueur du tournoi ne s'appelle « " + nom + " »";
  return std::nullopt;
}

}  // namespace

std::optional<TBilan> NouveauBilan(const TIdentite& identite,
                                   const std::optional<TAncreDemandee>& ancre,
                                   std::string& erreur) {
  // Without an anchor, a match and a tournament alike get an unanchored summary.
  if (!ancre) return TBilan(identite);
  if (!identite.Tournoi) {
    erreur = "--ancre fixe l'échelle d'un tournoi ; un match donne l'Elo de A par rapport à B";
    return std::nullopt;
  }
  const std::optional<int> joueur = Ancre(*identite.Tournoi, ancre->Joueur, erreur);
  if (!joueur) return std::nullopt;
  // The requested Elo is passed on as given, tied to the resolved index.
  return TBilan(identite, Classement::TAncre{*joueur, ancre->Elo});
}
