// vorpex-hote: loads one player library, as the game does, and answers its runner (a host
// that examines libraries for the game's discovery goes on with the next one when it is
// asked to). Control requests come one line at a time on descriptor 3 and their replies go
// out on 4; moves go through the shared page on 5 (see Canal.h). The library shares this
// process, so nothing of the runner's is reachable from here but those three descriptors.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Bibliotheque.h"
#include "Canal.h"
#include "Examen.h"
#include "Horloge.h"
#include "Partage.h"
#include "Processus.h"

namespace {

using namespace std::chrono_literals;

// One line, whatever the loader put in its message.
std::string SurUneLigne(std::string texte) {
  for (char& c : texte) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return texte;
}

class THebergement {
 public:
  explicit THebergement(Canal::TZone& zone) : FZone(zone) {}

  void JoueCoup() {
    const Canal::TDemande demande = FZone.Demande;
    TPlateau plateau;
    std::memcpy(plateau, demande.Plateau, sizeof plateau);
    Canal::TReponse r{};
    r.Coup = 0xFFFFFFFFu;
    if (FCalcule) {
      const auto t0 = std::chrono::steady_clock::now();
      const std::uint64_t c0 = Horloge::Cycles();
      r.Coup = FCalcule(plateau, demande.Couleur);
      const std::uint64_t c1 = Horloge::Cycles();
      r.Ns = NsDepuis(t0);
      r.Cycles = c1 - c0;
      if (std::memcmp(plateau, demande.Plateau, sizeof plateau) != 0) {
        r.Drapeaux |= Canal::kPlateauEcrit;
      }
    }
    Poste(demande.Sequence, r);
  }

  // A fresh load: the game's choice of a player loads the file and binds ComputeMove.
  void Recharge() {
    const std::uint64_t sequence = FZone.Demande.Sequence;
    const auto t0 = std::chrono::steady_clock::now();
    FCalcule = nullptr;
    FLib.Libere();
    const bool garde = Bibliotheque::Presente(FChemin);
    FLib = Bibliotheque(FChemin);
    if (FLib) Lie();
    Canal::TReponse r{};
    r.Ns = NsDepuis(t0);
    r.Coup = !FCalcule ? Canal::kEchec : garde ? Canal::kGardee : Canal::kRechargee;
    Poste(sequence, r);
  }

  // Answers one control request; false when asked to quit.
  bool Controle(const std::string& ligne) {
    if (ligne == "quitte") return false;
    const std::string mot = ligne.substr(0, ligne.find(' '));
    if (mot.size() < ligne.size() &&
        (mot == Canal::kCharge || mot == Canal::kExamine || mot == Canal::kOuvre)) {
      char* fin = nullptr;
      FCle = std::strtoull(ligne.c_str() + mot.size() + 1, &fin, 16);
      FChemin = *fin == ' ' ? std::string(fin + 1) : std::string();
      Repond(Canal::Ligne(mot == Canal::kExamine ? Examine()
                          : mot == Canal::kOuvre ? Ouvre()
                                                 : Juge()));
    } else {
      Repond("erreur " + SurUneLigne(ligne));
    }
    return true;
  }

 private:
  std::string Lie() {
    FCalcule = FLib.Fonction<TComputeMove>("ComputeMove");
    return FCalcule ? std::string() : std::string("n'exporte pas ComputeMove");
  }

  void Annonce(const char* appel) { Repond(Canal::kAppel + std::string(appel)); }

  // Discovery alone: loaded, asked its size and its name, released.
  Canal::TJugementHote Examine() {
    Canal::TJugementHote j;
    Annonce(Canal::kChargement);
    FLib = Bibliotheque(FChemin);
    j.Examen = Examen::Examine(FLib, [this](const char* appel) { Annonce(appel); });
    j.Refus = SurUneLigne(j.Examen.Raison());
    if (FLib) {
      Annonce(Canal::kDechargement);
      FLib.Libere();
      j.Gardee = Bibliotheque::Presente(FChemin);
    }
    return j;
  }

  // A side's choice alone: loaded, ComputeMove bound.
  Canal::TJugementHote Ouvre() {
    Canal::TJugementHote j;
    Annonce(Canal::kChargement);
    FLib = Bibliotheque(FChemin);
    j.Examen.Detail = FLib.Erreur();
    j.Refus = FLib ? Lie() : "ne se charge pas (" + FLib.Erreur() + ")";
    j.Examen.AComputeMove = FCalcule != nullptr;
    if (!j.Refus.empty()) FLib.Libere();
    j.Refus = SurUneLigne(j.Refus);
    return j;
  }

  // Judges the library as the game does, announcing each call before it makes it: discovery
  // loads it, asks its size and its name, and releases it; a side's choice loads it again.
  Canal::TJugementHote Juge() {
    const auto annonce = [this](const char* appel) { Annonce(appel); };
    Canal::TJugementHote j;
    annonce(Canal::kChargement);
    FLib = Bibliotheque(FChemin);
    j.Examen = Examen::Examine(FLib, annonce);
    if (j.Examen.Utilisable() || j.Examen.Verdict == Examen::TVerdict::NomDebordant) {
      // Over another background, a byte written past the counted name shows whatever it is.
      annonce("GetPlayerName");
      j.NomSurFond = Examen::LitNom(FLib.Fonction<TGetPlayerName>("GetPlayerName"), 0xFF);
    }
    j.Refus = j.Examen.Raison();
    if (FLib) {
      annonce(Canal::kDechargement);
      FLib.Libere();
      j.Gardee = Bibliotheque::Presente(FChemin);
    }
    if (j.Refus.empty()) {
      annonce(Canal::kChargement);
      FLib = Bibliotheque(FChemin);
      j.Refus = FLib ? Lie() : "ne se charge plus après sa libération (" + FLib.Erreur() + ")";
    }
    if (!j.Refus.empty()) {
      FCalcule = nullptr;
      FLib.Libere();
    }
    j.Refus = SurUneLigne(j.Refus);
    return j;
  }

  // A reply on the page, signed for the runner.
  void Poste(std::uint64_t sequence, Canal::TReponse& r) {
    r.Sequence = sequence;
    r.Controle = Canal::Controle(r, FCle);
    FZone.Reponse = r;
    Canal::Poste(FZone, Canal::kReponse);
  }

  static std::uint64_t NsDepuis(std::chrono::steady_clock::time_point t0) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
            .count());
  }

  // A reply in the control pipe.
  void Repond(const std::string& ligne) {
    if (!Processus::EcritTout(Canal::kFdReponses, ligne + "\n")) std::exit(0);
  }

  Canal::TZone& FZone;
  std::string FChemin;
  std::uint64_t FCle = 0;
  Bibliotheque FLib;
  TComputeMove FCalcule = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  Processus::MeursAvecLeParent();
  const int parent = Processus::Parent();
  Processus::SortieVersErreurs();
  const std::chrono::nanoseconds spin(argc > 2 && std::strcmp(argv[1], "--attente-active") == 0
                                          ? std::strtoll(argv[2], nullptr, 10)
                                          : 0);

  std::string erreur;
  auto memoire = TMemoirePartagee::Ouvre(Canal::kFdZone, Canal::kTailleZone, erreur);
  if (!memoire) {
    std::fprintf(stderr, "vorpex-hote : %s\n", erreur.c_str());
    return 1;
  }
  auto& zone = *static_cast<Canal::TZone*>(memoire->Adresse());
  THebergement hebergement(zone);
  std::string tampon;

  for (std::uint32_t attendu = Canal::kLibre;;) {
    // A host whose runner is gone has nobody to answer: it checks now and then while idle.
    if (!Canal::Attends(zone, attendu, spin, std::chrono::steady_clock::now() + 200ms)) {
      if (Processus::Parent() != parent) return 0;
      continue;
    }
    switch (Canal::EtatDe(zone)) {
      case Canal::kCoup:
        hebergement.JoueCoup();
        attendu = Canal::kReponse;
        break;
      case Canal::kRecharge:
        hebergement.Recharge();
        attendu = Canal::kReponse;
        break;
      case Canal::kControle: {
        zone.Etat.store(Canal::kLibre, std::memory_order_release);
        attendu = Canal::kLibre;
        const auto ligne = Processus::LitLigne(Canal::kFdDemandes, tampon, 24h);
        if (!ligne || !hebergement.Controle(*ligne)) return 0;
        break;
      }
      default:
        // The page holds what no runner wrote: the library has written over it.
        return 3;
    }
  }
}
