// How a host's process is judged, as the game's discovery and a side's choice judge a
// library (Examen::Juge over the calls made on its page, or a program's handshake), and how
// discovery examines many: what TLiaison does before any game.
#include <cstring>

#include "hote/Liaison.h"

namespace {

using Protocole::TGenre;

const char* NomDeLAppel(TGenre genre) {
  switch (genre) {
    case TGenre::Charge:
      return Appel::kChargement;
    case TGenre::Taille:
      return "GetBoardSize";
    case TGenre::Nom:
      return "GetPlayerName";
    case TGenre::Decharge:
      return Appel::kDechargement;
    case TGenre::Coup:
      return "ComputeMove";
  }
  return "";
}

// The judge's calls, made on the page of a process of the host's, each within the load's limit.
class TAppelsDistants : public Examen::TAppels {
 public:
  TAppelsDistants(TLiaison& liaison, TLiaison::TEnfant& enfant)
      : FLiaison(liaison), FEnfant(enfant) {}

  std::optional<Examen::TChargement> Charge() override {
    const auto r = Demande(TGenre::Charge);
    if (!r) return std::nullopt;
    Examen::TChargement c;
    c.Chargee = r->Valeur == 0;
    c.Erreur.assign(r->Texte, strnlen(r->Texte, sizeof r->Texte));
    c.ANom = r->Drapeaux & Protocole::kANom;
    c.ATaille = r->Drapeaux & Protocole::kATaille;
    c.ACalcul = r->Drapeaux & Protocole::kACalcul;
    return c;
  }
  std::optional<std::int32_t> Taille() override {
    const auto r = Demande(TGenre::Taille);
    if (!r) return std::nullopt;
    return static_cast<std::int32_t>(r->Valeur);
  }
  // Read on the page itself, with the process stopped: whatever the library says of it.
  std::optional<Examen::TNomEcrit> Nom(unsigned char fond) override {
    if (!Demande(TGenre::Nom, fond)) return std::nullopt;
    return Examen::NomLu(Protocole::Nom(*FEnfant.Zone), Protocole::kTailleNomGarde, fond);
  }
  std::optional<bool> Decharge() override {
    const auto r = Demande(TGenre::Decharge);
    if (!r) return std::nullopt;
    return r->Valeur != 0;
  }

 private:
  std::optional<Protocole::TReponse> Demande(TGenre genre, unsigned char fond = 0) {
    Protocole::TDemande d{};
    d.Genre = genre;
    d.Fond = fond;
    Protocole::TReponse r{};
    const TLiaison::TCoupRecu recu =
        FLiaison.Appelle(FEnfant, d, FLiaison.Reglages().LimiteChargement, nullptr, r);
    if (recu.Statut != Appel::TStatut::Ok) {
      FLiaison.NotePanne(NomDeLAppel(genre), recu);
      return std::nullopt;
    }
    return r;
  }

  TLiaison& FLiaison;
  TLiaison::TEnfant& FEnfant;
};

}  // namespace

void TLiaison::Juge(TEnfant& enfant, bool pourJouer) {
  FPanne.reset();
  const std::unique_ptr<Examen::TAppels> appels =
      Programme() ? AppelsProgramme(enfant) : std::make_unique<TAppelsDistants>(*this, enfant);
  const std::optional<TJugement> jugement = Examen::Juge(*appels, pourJouer);
  if (!jugement) {
    FJugement.Raison = FErreur;
    FJugement.Panne = FPanne;
    return;
  }
  FJugement = *jugement;
  FErreur = FJugement.Raison;
}

void TLiaison::NotePanne(const char* appel, const TCoupRecu& recu) {
  TPanne panne{appel, recu.Statut, recu.Fin};
  const std::string pendant = " pendant « " + std::string(appel) + " »";
  if (recu.Statut == TStatut::Temps) {
    FErreur = "l'hôte ne répond pas" + pendant + " en " +
              std::to_string(FReglages.LimiteChargement.count()) + " ms";
  } else if (recu.Statut == TStatut::Reponse) {
    FErreur = "réponse inattendue" + pendant + " : " + recu.Detail;
  } else {
    panne.Statut = TStatut::Plantage;
    FErreur = "l'hôte s'est arrêté" + pendant + " (" +
              (recu.Fin ? recu.Fin->Texte() : std::string("sans réponse")) + ")";
  }
  FPanne = std::move(panne);
}

std::vector<TLiaison::TJugement> TLiaison::Examine(std::vector<std::string> bibliotheques,
                                                   TReglages reglages) {
  std::vector<TJugement> verdicts(bibliotheques.size());
  // A program in a host of its own, whose sandbox shows its files alone.
  std::vector<std::string> seules;
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < bibliotheques.size(); ++i) {
    if (Description::EstDescription(bibliotheques[i])) {
      verdicts[i] = TLiaison(bibliotheques[i], reglages).Jugement();
    } else {
      seules.push_back(bibliotheques[i]);
      places.push_back(i);
    }
  }
  if (seules.empty()) return verdicts;
  TLiaison hote(std::move(seules), std::move(reglages), true);
  // Each library in a process of its own, which never ran another's code: none can speak
  // for another.
  for (std::size_t i = 0; i < hote.FChemins.size(); ++i) {
    if (!hote.FProcessus.Lance() || hote.FProcessus.Fin()) {
      hote.Tue();
      hote.LanceHote();
    }
    hote.FJugement = {};
    hote.FJoueur = hote.Nouveau(static_cast<int>(i));
    if (hote.FJoueur && hote.AttendsPret(*hote.FJoueur, hote.FReglages.LimiteChargement)) {
      hote.Juge(*hote.FJoueur, false);
    } else {
      hote.FJugement.Raison = hote.FErreur;
      hote.FJugement.Panne = hote.FPanne ? hote.FPanne : TPanne{};
    }
    hote.Congedie(hote.FJoueur);
    verdicts[places[i]] = hote.FJugement;
  }
  return verdicts;
}
