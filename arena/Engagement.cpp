/*
 * Turns the command line's paths and folders into a tournament's players. Folders are expanded,
 * the list goes through Inscription::Distincts, and each file is judged by a host and
 * fingerprinted. Only usable files are grouped by fingerprint, labelled and registered, in the
 * order Regroupe returns. Each refusal, duplicate or empty folder is reported on standard error
 * rather than stopping the run; only an unreadable folder stops it.
 */
#include "arena/Engagement.h"

#include <QString>
#include <cstdio>

#include "arena/Inscription.h"
#include "platform/Ansi.h"

namespace Engagement {

namespace {

void Dit(const std::string& message) {
  std::fprintf(stderr, "vorpex-arene : %s\n", message.c_str());
}

// A path as the files of the run hold it: UTF-8.
std::string Utf8(const std::string& octets) {
  return QString::fromLocal8Bit(octets).toStdString();
}

}  // namespace

TEngagement Engage(const std::vector<std::string>& chemins,
                   const std::vector<std::string>& dossiers, const THote::TReglages& reglages) {
  TEngagement e;
  std::vector<std::string> tous = chemins;
  for (const std::string& dossier : dossiers) {
    const std::vector<std::string> contenu = Inscription::Dossier(dossier, e.Erreur);
    // An unreadable folder ends the engagement at once, with its error and no players.
    if (!e.Erreur.empty()) return e;
    if (contenu.empty()) Dit(dossier + " : aucune bibliothèque de joueur dans ce dossier");
    tous.insert(tous.end(), contenu.begin(), contenu.end());
  }
  tous = Inscription::Distincts(tous);

  // Judged first, so that a refused file does not lengthen the others' labels.
  struct TCandidat {
    std::string Chemin, Nom, Empreinte;
  };
  std::vector<TCandidat> utilisables;
  for (const std::string& chemin : tous) {
    const THote juge(chemin, reglages);
    const THote::TJugement& jugement = juge.Jugement();
    std::string erreur;
    const std::optional<std::string> empreinte = Inscription::Empreinte(chemin, erreur);
    // The message gives the host's reason when the library is refused, and the fingerprint's error
    // when only the fingerprint failed.
    if (!jugement.Utilisable || !empreinte) {
      Dit(chemin + " : " + (jugement.Utilisable ? erreur : jugement.Raison) +
          " ; ce joueur est écarté du tournoi");
      continue;
    }
    utilisables.push_back({chemin, Ansi::VersQString(jugement.Nom()).toStdString(), *empreinte});
  }

  std::vector<std::string> empreintes;
  for (const TCandidat& c : utilisables) empreintes.push_back(c.Empreinte);
  // Regroupe works on indices into `utilisables`. Each submission names its kept file and the
  // indices of the files with the same content.
  const std::vector<Inscription::TSoumission> soumissions = Inscription::Regroupe(empreintes);
  std::vector<std::string> retenus;
  for (const Inscription::TSoumission& s : soumissions)
    retenus.push_back(utilisables[s.Fichier].Chemin);
  // Labels come only from kept paths, so refused files and duplicates never shape them.
  const std::vector<std::string> etiquettes = Inscription::Etiquettes(retenus);
  for (std::size_t k = 0; k < soumissions.size(); ++k) {
    const TCandidat& c = utilisables[soumissions[k].Fichier];
    for (std::size_t d : soumissions[k].Doublons) {
      Dit(utilisables[d].Chemin + " : même contenu que " + c.Chemin +
          " ; une seule soumission sous deux noms, qui joue une fois, sous " + c.Chemin);
    }
    // The label is converted from the local 8-bit encoding to UTF-8. The name comes from the
    // library through Ansi::VersQString.
    e.Tournoi.Joueurs.push_back({Utf8(etiquettes[k]), c.Nom, c.Empreinte});
    e.Chemins.push_back(c.Chemin);
  }
  return e;
}

}  // namespace Engagement
