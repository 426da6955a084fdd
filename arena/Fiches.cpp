/*
 * Writes the sheets of a tournament's players. The match file is read first to collect, per player
 * index, each game that player lost by a fault, replayed to recover the board it ended on. The
 * folder is then created and filled with index.html plus an HTML and a text sheet per player.
 * Writing stops at the first file that fails, and that failure is reported once.
 */
#include "arena/Fiches.h"

#include <filesystem>

#include "arena/Progression.h"
#include "journal/Journal.h"
#include "journal/Rejeu.h"
#include "platform/ErreurSysteme.h"
#include "platform/Remplacement.h"
#include "rapport/Fiche.h"

namespace Fiches {

namespace {

// Every game of the file lost by a fault, by the player who lost it.
bool Fautes(const std::string& fichier, const TIdentite& id,
            std::vector<std::vector<Fiche::TFaute>>& fautes) {
  Journal::TLecteur lecteur(fichier);
  while (std::optional<TPartieJouee> p = lecteur.Suivante()) {
    const Partie::TResultat& r = p->Resultat;
    // Games ended without a faulty side are not sheet material.
    if (!r.Fautif) continue;
    // The side is 0 or 1, so 1 - fautif is the opponent's side, while `fautes` is indexed by the
    // player's tournament number. Example: side 1 at fault means the opponent is Joueurs[0], and
    // the fault goes to slot Joueurs[1].
    const int fautif = p->JoueurCote(r.Fautif);
    std::string erreur;
    const std::optional<Rejeu::TRejeu> rejeu = Rejeu::Rejoue(*p, id.CoupsMax, erreur);
    if (!rejeu) continue;  // the reader replayed it already: it cannot fail here
    Fiche::TFaute f{
        p->Numero, r.Raison, r.Detail,     p->Joueurs[static_cast<std::size_t>(1 - fautif)],
        r.Fautif,  {},       rejeu->Refuse};
    // The last replayed state's board is the one the fault happened on.
    std::copy(std::begin(rejeu->Etats.back().Plateau), std::end(rejeu->Etats.back().Plateau),
              std::begin(f.Plateau));
    fautes[static_cast<std::size_t>(p->Joueurs[static_cast<std::size_t>(fautif)])].push_back(
        std::move(f));
  }
  // A read error makes the whole write fail before any sheet is written.
  if (!lecteur.Erreur().empty()) Dit(lecteur.Erreur());
  return lecteur.Erreur().empty();
}

}  // namespace

bool Ecrit(const TSommaire& s, const std::string& fichierMatch, const std::string& dossier) {
  if (!s.Tournoi()) {
    Dit("--fiches : une fiche par joueur d'un tournoi ; un match a son rapport");
    return false;
  }
  std::vector<std::vector<Fiche::TFaute>> fautes(s.Noms.size());
  // Without a match file the sheets are still written, each with an empty list of faults.
  if (fichierMatch.empty()) {
    Dit("--fiches : il faut --sortie, le fichier d'où chaque partie perdue sur une faute se "
        "revoit ; les fiches sont écrites sans ces parties");
  } else if (!Fautes(fichierMatch, s.Identite, fautes)) {
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dossier, ec);
  if (ec) {
    Dit(dossier + " : " + ErreurSysteme(ec));
    return false;
  }
  const std::vector<std::string> noms = Fiche::NomsDeFichiers(s.Fichiers);
  const std::filesystem::path d(dossier);
  std::string erreur;
  bool ecrites = Remplace((d / "index.html").string(), Fiche::Index(s, noms), erreur);
  // The loop stops at the first failed write. `erreur` then holds that failure, which is told once
  // below.
  for (std::size_t i = 0; i < noms.size() && ecrites; ++i) {
    const int j = static_cast<int>(i);
    ecrites = Remplace((d / (noms[i] + ".html")).string(), Fiche::Html(s, j, fautes[i]), erreur) &&
              Remplace((d / (noms[i] + ".txt")).string(), Fiche::Texte(s, j, fautes[i]), erreur);
  }
  if (!ecrites) Dit(erreur);
  return ecrites;
}

}  // namespace Fiches
