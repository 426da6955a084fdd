#include "Hebergement.h"

#include <cstdlib>
#include <cstring>

#include "Bibliotheque.h"
#include "Examen.h"
#include "Horloge.h"
#include "Processus.h"

namespace Hebergement {

namespace {

using Montre = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One line, whatever the loader put in its message.
std::string SurUneLigne(std::string texte) {
  for (char& c : texte) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return texte;
}

std::uint64_t NsDepuis(Montre::time_point t0) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Montre::now() - t0).count());
}

class TJoueur {
 public:
  TJoueur(Canal::TZone& zone, const TReglages& reglages, std::uint64_t cle)
      : FZone(zone), FReglages(reglages), FCle(cle) {}

  // Judges the library as the game does, announcing each call before it makes it: discovery
  // loads it, asks its size and its name, and releases it; a side's choice loads it again.
  void Juge() {
    Canal::TJugementHote j = Decouvre(true);
    if (j.Refus.empty()) {
      Annonce(Canal::kChargement);
      FLib = Bibliotheque(FReglages.Chemin);
      j.Refus = FLib ? Lie() : "ne se charge plus après sa libération (" + FLib.Erreur() + ")";
    }
    Conclus(j);
    Processus::TDescripteur(Canal::kFdLignesEnfant).Ferme();
    if (!j.Refus.empty()) Processus::Quitte(0);
  }

  // What the game's discovery does alone.
  void Examine() {
    Canal::TJugementHote j = Decouvre(false);
    Conclus(j);
  }

  // The load of a spare, made before its game: the game then starts at once.
  void Charge() {
    const auto t0 = Montre::now();
    FLib = Bibliotheque(FReglages.Chemin);
    if (FLib) Lie();
    FDureeChargement = NsDepuis(t0);
  }

  // Waits for the runner's fresh load and says how it went.
  void RendCompte() {
    // A spare waits for a game to start, longer than any spin: it sleeps at once.
    while (!Canal::Attends(FZone, Canal::kLibre, {}, Montre::now() + 1h)) {
    }
    if (Canal::EtatDe(FZone) != Canal::kRecharge) Processus::Quitte(3);
    const std::uint64_t sequence = FZone.Demande.Sequence;
    FCle = FZone.Demande.Cle;
    Canal::TReponse r{};
    r.Ns = FDureeChargement;
    r.Coup = FCalcule ? Canal::kRechargee : Canal::kEchec;
    Poste(sequence, r);
    if (!FCalcule) Processus::Quitte(0);
  }

  [[noreturn]] void Joue() {
    if (!FReglages.Processeurs.empty()) Processus::FixeSur(FReglages.Processeurs);
    for (;;) {
      const std::uint32_t etat = Canal::EtatDe(FZone);
      if (etat == Canal::kCoup) {
        JoueCoup();
      } else if (etat == Canal::kLibre || etat == Canal::kReponse) {
        Attends(etat);
      } else {
        // The page holds what the runner did not write: the library has written over it.
        Processus::Quitte(3);
      }
    }
  }

 private:
  // The library loaded, asked its size and its name, and released, as discovery does;
  // `surFond`: its name read again over another background before its release.
  Canal::TJugementHote Decouvre(bool surFond) {
    Canal::TJugementHote j;
    Annonce(Canal::kChargement);
    FLib = Bibliotheque(FReglages.Chemin);
    j.Examen = Examen::Examine(FLib, Annonce);
    if (surFond && (j.Examen.Utilisable() || j.Examen.Verdict == Examen::TVerdict::NomDebordant)) {
      // Over another background, a byte written past the counted name shows whatever it is.
      Annonce("GetPlayerName");
      j.NomSurFond = Examen::LitNom(FLib.Fonction<TGetPlayerName>("GetPlayerName"), 0xFF);
    }
    j.Refus = j.Examen.Raison();
    if (FLib) {
      Annonce(Canal::kDechargement);
      FLib.Libere();
      j.Gardee = Bibliotheque::Presente(FReglages.Chemin);
    }
    return j;
  }

  // The verdict, after the calls.
  static void Conclus(Canal::TJugementHote& j) {
    j.Refus = SurUneLigne(j.Refus);
    Ecris(Canal::Ligne(j));
  }

  static void Annonce(const char* appel) { Ecris(Canal::kAppel + std::string(appel)); }

  std::string Lie() {
    FCalcule = FLib.Fonction<TComputeMove>("ComputeMove");
    return FCalcule ? std::string() : std::string("n'exporte pas ComputeMove");
  }

  void JoueCoup() {
    const Canal::TDemande demande = FZone.Demande;
    TPlateau plateau;
    std::memcpy(plateau, demande.Plateau, sizeof plateau);
    Canal::TReponse r{};
    const auto t0 = Montre::now();
    const std::uint64_t c0 = Horloge::Cycles();
    r.Coup = FCalcule(plateau, demande.Couleur);
    const std::uint64_t c1 = Horloge::Cycles();
    r.Ns = NsDepuis(t0);
    r.Cycles = c1 - c0;
    if (std::memcmp(plateau, demande.Plateau, sizeof plateau) != 0) {
      r.Drapeaux |= Canal::kPlateauEcrit;
    }
    Poste(demande.Sequence, r);
  }

  // Waits while the state is `tantQue`; nobody may post for a long while (a spare waits for
  // a whole game), and the process ends with its host.
  void Attends(std::uint32_t tantQue) {
    while (!Canal::Attends(FZone, tantQue, FReglages.AttenteActive, Montre::now() + 1h)) {
    }
  }

  // A reply on the page, signed for the runner.
  void Poste(std::uint64_t sequence, Canal::TReponse& r) {
    r.Sequence = sequence;
    r.Controle = Canal::Controle(r, FCle);
    FZone.Reponse = r;
    Canal::Poste(FZone, Canal::kReponse);
  }

  static void Ecris(const std::string& ligne) {
    if (!Processus::EcritTout(Canal::kFdLignesEnfant, ligne + "\n")) Processus::Quitte(0);
  }

  Canal::TZone& FZone;
  const TReglages& FReglages;
  std::uint64_t FCle;
  Bibliotheque FLib;
  TComputeMove FCalcule = nullptr;
  std::uint64_t FDureeChargement = 0;
};

}  // namespace

void JugeEtJoue(Canal::TZone& zone, const TReglages& reglages, std::uint64_t cle) {
  TJoueur joueur(zone, reglages, cle);
  joueur.Juge();
  joueur.Joue();
}

void Examine(Canal::TZone& zone, TReglages reglages, const std::vector<std::string>& chemins) {
  for (const std::string& chemin : chemins) {
    reglages.Chemin = chemin;
    TJoueur(zone, reglages, 0).Examine();
  }
  Processus::Quitte(0);
}

void ChargeEtJoue(Canal::TZone& zone, const TReglages& reglages) {
  TJoueur joueur(zone, reglages, 0);
  joueur.Charge();
  // It waits where it will play, so that the runner's post wakes it on that processor.
  if (!reglages.Processeurs.empty()) Processus::FixeSur(reglages.Processeurs);
  joueur.RendCompte();
  joueur.Joue();
}

}  // namespace Hebergement
