/*
 * Runs the loop of a game's process. It waits until the page's word is kDemande, copies the
 * request, clears the reply, performs the request against the library and posts kReponse.
 * TServiteur keeps the loaded library and its three functions between requests, so Taille, Nom and
 * Coup rely on an earlier Charge. A request for a function that was not found ends the process
 * with code 3 instead of an answer.
 */
#include "hote/ProcessusJoueur.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "hote/Examen.h"
#include "platform/Bibliotheque.h"
#include "platform/Processus.h"

namespace ProcessusJoueur {

namespace {

using namespace Protocole;

class TServiteur {
 public:
  TServiteur(TZone& zone, const std::string& chemin) : FZone(zone), FChemin(chemin) {}

  [[noreturn]] void Sers() {
    for (;;) {
      // It sleeps at once: the runner stops it between its requests anyway.
      for (std::uint32_t etat; (etat = EtatDe(FZone)) != kDemande;) {
        // No spin, and a deadline far off: on a timeout the loop just waits again.
        Attends(FZone, etat, {}, std::chrono::steady_clock::now() + std::chrono::hours(48));
      }
      // Copied first, so the request being served stays as it was read even if the page changes
      // meanwhile.
      const TDemande demande = FZone.Demande;
      TReponse& r = FZone.Reponse;
      // The echoed number lets the runner match this reply to its request.
      r.Sequence = demande.Sequence;
      r.Valeur = r.Drapeaux = 0;
      r.Texte[0] = 0;
      Fais(demande, r);
      Poste(FZone, kReponse);
    }
  }

 private:
  void Fais(const TDemande& d, TReponse& r) {
    switch (d.Genre) {
      case TGenre::Charge:
        // Any earlier library is replaced; each function missing from it stays null, and Valeur is
        // 1 when it did not load.
        FLib = Bibliotheque(FChemin);
        FNom = FLib.Fonction<TGetPlayerName>("GetPlayerName");
        FTaille = FLib.Fonction<TGetBoardSize>("GetBoardSize");
        FCalcul = FLib.Fonction<TComputeMove>("ComputeMove");
        r.Valeur = FLib ? 0 : 1;
        r.Drapeaux = (FNom ? kANom : 0) | (FTaille ? kATaille : 0) | (FCalcul ? kACalcul : 0);
        // Copying at most 511 bytes and writing the last zero keeps Texte terminated whatever the
        // length of the loader's message.
        std::strncpy(r.Texte, FLib.Erreur().c_str(), sizeof r.Texte - 1);
        r.Texte[sizeof r.Texte - 1] = 0;
        return;
      case TGenre::Taille:
        if (!FTaille) Processus::Quitte(3);
        r.Valeur = static_cast<std::uint32_t>(FTaille());
        return;
      case TGenre::Nom:
        if (!FNom) Processus::Quitte(3);
        // The name is written into the page itself, where its buffer runs to the page's end.
        Examen::PrepareNom(Nom(FZone), kTailleNomGarde, d.Fond);
        FNom(reinterpret_cast<char*>(Nom(FZone)));
        return;
      case TGenre::Decharge:
        FLib.Libere();
        FNom = nullptr;
        FTaille = nullptr;
        FCalcul = nullptr;
        r.Valeur = Bibliotheque::Presente(FChemin) ? 1 : 0;
        return;
      case TGenre::Coup: {
        if (!FCalcul) Processus::Quitte(3);
        TPlateau plateau;
        // The library works on a copy, and comparing the copy afterwards tells whether it wrote to
        // the board.
        std::memcpy(plateau, d.Plateau, sizeof plateau);
        r.Valeur = FCalcul(plateau, d.Couleur);
        if (std::memcmp(plateau, d.Plateau, sizeof plateau) != 0) r.Drapeaux = kPlateauEcrit;
        return;
      }
    }
    // A request that the runner does not make: the page holds what the library wrote.
    Processus::Quitte(3);
  }

  TZone& FZone;
  const std::string& FChemin;
  Bibliotheque FLib;
  TGetPlayerName FNom = nullptr;
  TGetBoardSize FTaille = nullptr;
  TComputeMove FCalcul = nullptr;
};

}  // namespace

void Sers(TZone& zone, const std::string& chemin) {
  TServiteur(zone, chemin).Sers();
}

}  // namespace ProcessusJoueur
