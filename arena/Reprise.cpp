/*
 * Decides whether a saved run can be resumed by the current one. Compare takes the field
 * differences that Journal reports and refuses outright when players were added or removed. It
 * records players at the same index whose library hash changed, and forgives the hash and name
 * differences those changes explain. It ignores a difference in isolation. Any other difference
 * refuses the resume and empties the replaced list. Touche then lets the caller pick the games
 * that involve those replaced players.
 */
#include "arena/Reprise.h"

#include <algorithm>
#include <set>

#include "journal/Journal.h"

namespace Reprise {

namespace {

// Joins words in French: {"a","b","c"} gives "a, b et c", a single word stays as it is and an
// empty list gives "".
std::string Liste(const std::vector<std::string>& mots) {
  std::string t;
  for (std::size_t k = 0; k < mots.size(); ++k) {
    t += (k == 0 ? "" : k + 1 == mots.size() ? " et " : ", ") + mots[k];
  }
  return t;
}

// The players that one side has and the other lacks, by file.
std::vector<std::string> Seuls(const TTournoi& a, const TTournoi& b) {
  std::vector<std::string> seuls;
  for (const TTournoi::TInscrit& j : a.Joueurs) {
    if (std::none_of(b.Joueurs.begin(), b.Joueurs.end(),
                     [&j](const TTournoi::TInscrit& k) { return k.Fichier == j.Fichier; })) {
      seuls.push_back(j.Fichier);
    }
  }
  return seuls;
}

}  // namespace

TChangements Compare(const TIdentite& lue, const TIdentite& ici, const std::string& chemin) {
  TChangements c;
  std::vector<std::string> ecarts =
      Journal::Ecarts(lue, ici, {.Tranche = true, .RaisonDuBac = false});
  const std::string autre = chemin + " : ce fichier est celui d'un autre " + Nature(lue);
  // Player changes are looked at only when both identities are tournaments.
  if (lue.Tournoi && ici.Tournoi) {
    const std::vector<std::string> ajoutes = Seuls(*ici.Tournoi, *lue.Tournoi),
                                   retires = Seuls(*lue.Tournoi, *ici.Tournoi);
    if (!ajoutes.empty() || !retires.empty()) {
      c.Refus = autre + " : " +
                (ajoutes.empty()
                     ? ""
                     : Liste(ajoutes) + (ajoutes.size() > 1 ? " s'y ajoutent" : " s'y ajoute")) +
                (ajoutes.empty() || retires.empty() ? "" : ", et ") +
                (retires.empty() ? ""
                                 : Liste(retires) + (retires.size() > 1 ? " en sont retirés"
                                                                        : " en est retiré")) +
                " ; un autre calendrier numérote autrement ses parties : jouez ces joueurs dans un "
                "nouveau fichier";
      return c;
    }
    // The same players in the same order: a library whose content changed replays its games.
    std::set<std::string> expliques;
    std::vector<std::string> remplaces;
    // The players of both files are paired by index here, after the file check found no player
    // added or removed.
    for (std::size_t i = 0; i < ici.Tournoi->Joueurs.size(); ++i) {
      const TTournoi::TInscrit &avant = lue.Tournoi->Joueurs[i], &apres = ici.Tournoi->Joueurs[i];
      if (avant.Empreinte == apres.Empreinte) continue;
      c.Remplaces.push_back(static_cast<int>(i));
      remplaces.push_back(apres.Fichier);
      // Field names such as "joueurs[2].empreinte" are removed from the differences, because a
      // changed library explains them.
      for (const char* champ : {"empreinte", "nom"}) {
        expliques.insert("joueurs[" + std::to_string(i) + "]." + champ);
      }
    }
    std::erase_if(ecarts, [&expliques](const std::string& e) { return expliques.count(e) > 0; });
  }
  // A difference in isolation never blocks a resume.
  std::erase(ecarts, std::string(Journal::kIsolement));
  if (!ecarts.empty()) {
    c.Refus = autre + " (ils diffèrent par : " + Liste(ecarts) + ")";
    // A refused comparison carries no players to replay.
    c.Remplaces.clear();
  }
  return c;
}

bool Touche(const TPartieJouee& partie, const std::vector<int>& joueurs) {
  return std::any_of(joueurs.begin(), joueurs.end(), [&partie](int j) {
    // A game touches a player when that player sits in either seat, kA or kB.
    return partie.Joueurs[kA] == j || partie.Joueurs[kB] == j;
  });
}

}  // namespace Reprise
