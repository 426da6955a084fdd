/*
 * Opens a match or tournament file through a TLecteur, which reads the header first and then hands
 * out one checked game at a time through Suivante. Ouvre turns a missing or refused header into a
 * French sentence that names the file. Inventaire walks every game to list the numbers and the
 * faults. PartieDuFichier stops at the requested number and replays it under the header's move
 * limit. EcritFichier writes the header and the games to a temporary file, then renames it over
 * the target. In each function an error from the reader is reported ahead of "no game" or "game
 * not found".
 */
#include "journal/Fichiers.h"

#include <filesystem>
#include <fstream>

#include "journal/Journal.h"

namespace Journal {

namespace {

// The reader at its first game, with the match or tournament; nothing when the file is
// neither.
std::optional<TIdentite> Ouvre(TLecteur& lecteur, std::string& erreur) {
  const std::string& chemin = lecteur.Chemin();
  // A null header means the reader refused or failed before its first line was accepted. If the
  // file cannot be opened again, the reader's own system message is kept. Otherwise the file is
  // simply not a match's.
  if (lecteur.Entete().is_null()) {
    // A file that opens but does not start with a match's first line: anything else at all.
    erreur = !std::ifstream(chemin)
                 ? lecteur.Erreur()
                 : chemin +
                       " : ce n'est pas un fichier de match de Vorpex (sa première ligne "
                       "n'est pas l'en-tête d'un match ni d'un tournoi)";
    return std::nullopt;
  }
  std::string raison;
  // Reads the identity again from the header object that the reader kept.
  std::optional<TIdentite> identite = LitEntete(lecteur.Entete(), raison);
  if (!identite) erreur = chemin + " : son en-tête est illisible (" + raison + ")";
  return identite;
}

// The tail of the "not found" sentence, counting the games read before the search ended: 0 gives
// "qui n'en contient aucune", 1 gives "qui en contient 1 autre", 3 gives "qui en contient 3
// autres".
std::string Contenu(std::size_t parties) {
  if (parties == 0) return "qui n'en contient aucune";
  return "qui en contient " + std::to_string(parties) + (parties > 1 ? " autres" : " autre");
}

}  // namespace

std::optional<TInventaire> Inventaire(const std::string& chemin, std::string& erreur) {
  TLecteur lecteur(chemin);
  std::optional<TIdentite> identite = Ouvre(lecteur, erreur);
  if (!identite) return std::nullopt;
  TInventaire inventaire{*identite, {}, {}};
  // Suivante returns nothing both at the end of the file and at the first refused line; the check
  // of Erreur after the loop tells the two apart.
  while (const std::optional<TPartieJouee> partie = lecteur.Suivante()) {
    inventaire.Numeros.push_back(partie->Numero);
    // Fautif is a side, 1 or 2, and 0 when no one faulted. The lambda turns a side into the
    // player's index: 0 or 1 in a match, where Joueurs keeps {kA, kB}, and the index among the
    // registered players in a tournament. 3 - fautif is the other side: 1 gives 2, 2 gives 1.
    if (const int fautif = partie->Resultat.Fautif) {
      const auto joueur = [&partie](int cote) {
        return partie->Joueurs[static_cast<std::size_t>(partie->JoueurCote(cote))];
      };
      inventaire.Fautes.push_back({partie->Numero, joueur(fautif), joueur(3 - fautif)});
    }
  }
  // One bad line anywhere fails the whole inventory, even after good games.
  if (!lecteur.Erreur().empty()) {
    erreur = lecteur.Erreur();
    return std::nullopt;
  }
  if (inventaire.Numeros.empty()) {
    erreur = chemin + (identite->Tournoi ? " : ce fichier de tournoi" : " : ce fichier de match") +
             " ne contient encore aucune partie";
    return std::nullopt;
  }
  return inventaire;
}

std::optional<TPartieLue> PartieDuFichier(const std::string& chemin, int numero,
                                          std::string& erreur) {
  TLecteur lecteur(chemin);
  std::optional<TIdentite> identite = Ouvre(lecteur, erreur);
  if (!identite) return std::nullopt;
  const std::string partie = "la partie " + std::to_string(numero);
  // Counts every game passed over, for the message at the end.
  std::size_t lues = 0;
  while (std::optional<TPartieJouee> lue = lecteur.Suivante()) {
    ++lues;
    if (lue->Numero != numero) continue;
    std::string raison;
    // The replay is bounded by the header's CoupsMax; its result is carried in the TPartieLue.
    std::optional<Rejeu::TRejeu> d = Rejeu::Rejoue(*lue, identite->CoupsMax, raison);
    if (!d) {
      erreur = chemin + " : " + partie + " ne suit pas les règles : " + raison;
      return std::nullopt;
    }
    return TPartieLue{*identite, std::move(*lue), std::move(*d)};
  }
  // Dechire is set when the last line lacks its newline, so the sentence mentions that cut-short
  // line as well.
  if (!lecteur.Erreur().empty()) {
    erreur = lecteur.Erreur();
  } else {
    erreur = chemin + " : " + partie + " n'est pas dans ce fichier, " + Contenu(lues) +
             (lecteur.Dechire() ? " et une dernière ligne incomplète" : "");
  }
  return std::nullopt;
}

bool EcritFichier(const std::string& chemin, const TIdentite& identite,
                  const std::vector<TPartieJouee>& parties, std::string& erreur) {
  // Written aside, then put in place whole.
  const std::string temporaire = chemin + ".en-cours";
  {
    // trunc overwrites a temporary file left behind by an earlier failed write.
    std::ofstream sortie(temporaire, std::ios::binary | std::ios::trunc);
    sortie << LigneEntete(identite) << '\n';
    for (const TPartieJouee& partie : parties) sortie << Ligne(partie, &identite) << '\n';
    // Flushes before checking the stream, so that a failed write shows in its state while the file
    // is still open.
    sortie.flush();
    if (!sortie) {
      erreur = chemin + " : écriture impossible";
      std::error_code ec;
      // The error_code overload makes a failed cleanup report through ec instead of throwing.
      std::filesystem::remove(temporaire, ec);
      return false;
    }
  }
  std::error_code ec;
  // The target is only replaced once the temporary file is complete, so chemin never holds a
  // half-written set of lines.
  std::filesystem::rename(temporaire, chemin, ec);
  if (ec) {
    erreur = chemin + " : écriture impossible";
    std::filesystem::remove(temporaire, ec);
  }
  return !ec;
}

}  // namespace Journal
