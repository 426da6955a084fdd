#include "hote/ProcessusJoueur.h"

#include <cstdlib>
#include <cstring>

#include "hote/Examen.h"
#include "platform/Bibliotheque.h"
#include "platform/Horloge.h"
#include "platform/Processus.h"

namespace ProcessusJoueur {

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
  TJoueur(Protocole::TZone& zone, const TReglages& reglages, std::uint64_t cle)
      : FZone(zone), FReglages(reglages), FCle(cle) {}

  // Judges the library as the game does, announcing each call before it makes it: discovery
  // loads it, asks its size and its name, and releases it; a side's choice loads it again.
  void Juge() {
    Examen::TJugement j = Decouvre(true);
    if (j.Raison.empty()) {
      Annonce(Appel::kChargement);
      FLib = Bibliotheque(FReglages.Chemin);
      j.Raison = FLib ? Lie() : "ne se charge plus après sa libération (" + FLib.Erreur() + ")";
    }
    Conclus(j);
    Processus::TDescripteur(Protocole::kFdLignesEnfant).Ferme();
    if (!j.Raison.empty()) Processus::Quitte(0);
  }

  // What the game's discovery does alone.
  void Examine() {
    Examen::TJugement j = Decouvre(false);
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
    while (!Protocole::Attends(FZone, Protocole::kLibre, {}, Montre::now() + 1h)) {
    }
    if (Protocole::EtatDe(FZone) != Protocole::kRecharge) Processus::Quitte(3);
    const std::uint64_t sequence = FZone.Demande.Sequence;
    FCle = FZone.Demande.Cle;
    Protocole::TReponse r{};
    r.Ns = FDureeChargement;
    r.Coup = FCalcule ? Protocole::kRechargee : Protocole::kEchec;
    Poste(sequence, r);
    if (!FCalcule) Processus::Quitte(0);
  }

  [[noreturn]] void Joue() {
    if (!FReglages.Processeurs.empty()) Processus::FixeSur(FReglages.Processeurs);
    for (;;) {
      const std::uint32_t etat = Protocole::EtatDe(FZone);
      if (etat == Protocole::kCoup) {
        JoueCoup();
      } else if (etat == Protocole::kLibre || etat == Protocole::kReponse) {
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
  Examen::TJugement Decouvre(bool surFond) {
    Examen::TJugement j;
    Annonce(Appel::kChargement);
    FLib = Bibliotheque(FReglages.Chemin);
    j.Examen = Examen::Examine(FLib, Annonce);
    if (surFond && (j.Examen.Utilisable() || j.Examen.Verdict == Examen::TVerdict::NomDebordant)) {
      // Over another background, a byte written past the counted name shows whatever it is.
      Annonce("GetPlayerName");
      j.NomSurFond = Examen::LitNom(FLib.Fonction<TGetPlayerName>("GetPlayerName"), 0xFF);
    }
    j.Raison = j.Examen.Raison();
    if (FLib) {
      Annonce(Appel::kDechargement);
      FLib.Libere();
      j.Gardee = Bibliotheque::Presente(FReglages.Chemin);
    }
    return j;
  }

  // The verdict, after the calls.
  static void Conclus(Examen::TJugement& j) {
    j.Raison = SurUneLigne(j.Raison);
    Ecris(Protocole::LigneVerdict(j));
  }

  static void Annonce(const char* appel) { Ecris(Protocole::Message(Protocole::kAppel, {appel})); }

  std::string Lie() {
    FCalcule = FLib.Fonction<TComputeMove>("ComputeMove");
    return FCalcule ? std::string() : std::string("n'exporte pas ComputeMove");
  }

  void JoueCoup() {
    const Protocole::TDemande demande = FZone.Demande;
    TPlateau plateau;
    std::memcpy(plateau, demande.Plateau, sizeof plateau);
    Protocole::TReponse r{};
    const auto t0 = Montre::now();
    const std::uint64_t c0 = Horloge::Cycles();
    r.Coup = FCalcule(plateau, demande.Couleur);
    const std::uint64_t c1 = Horloge::Cycles();
    r.Ns = NsDepuis(t0);
    r.Cycles = c1 - c0;
    if (std::memcmp(plateau, demande.Plateau, sizeof plateau) != 0) {
      r.Drapeaux |= Protocole::kPlateauEcrit;
    }
    Poste(demande.Sequence, r);
  }

  // Waits while the state is `tantQue`; nobody may post for a long while (a spare waits for
  // a whole game), and the process ends with its host.
  void Attends(std::uint32_t tantQue) {
    while (!Protocole::Attends(FZone, tantQue, FReglages.AttenteActive, Montre::now() + 1h)) {
    }
  }

  // A reply on the page, signed for the runner.
  void Poste(std::uint64_t sequence, Protocole::TReponse& r) {
    r.Sequence = sequence;
    r.Controle = Protocole::Controle(r, FCle);
    FZone.Reponse = r;
    Protocole::Poste(FZone, Protocole::kReponse);
  }

  static void Ecris(const std::string& ligne) {
    if (!Processus::EcritTout(Protocole::kFdLignesEnfant, ligne + "\n")) Processus::Quitte(0);
  }

  Protocole::TZone& FZone;
  const TReglages& FReglages;
  std::uint64_t FCle;
  Bibliotheque FLib;
  TComputeMove FCalcule = nullptr;
  std::uint64_t FDureeChargement = 0;
};

}  // namespace

void JugeEtJoue(Protocole::TZone& zone, const TReglages& reglages, std::uint64_t cle) {
  TJoueur joueur(zone, reglages, cle);
  joueur.Juge();
  joueur.Joue();
}

void Examine(Protocole::TZone& zone, TReglages reglages, const std::vector<std::string>& chemins) {
  for (const std::string& chemin : chemins) {
    reglages.Chemin = chemin;
    TJoueur(zone, reglages, 0).Examine();
  }
  Processus::Quitte(0);
}

void ChargeEtJoue(Protocole::TZone& zone, const TReglages& reglages) {
  TJoueur joueur(zone, reglages, 0);
  joueur.Charge();
  // It waits where it will play, so that the runner's post wakes it on that processor.
  if (!reglages.Processeurs.empty()) Processus::FixeSur(reglages.Processeurs);
  joueur.RendCompte();
  joueur.Joue();
}

}  // namespace ProcessusJoueur
