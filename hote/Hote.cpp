#include "hote/Hote.h"

#include "hote/Liaison.h"

Partie::TReponse THote::TCoupRecu::PourLaPartie() const {
  Partie::TReponse r{Coup, Ns, Cycles, std::nullopt, Detail, Statut == TStatut::Abandon};
  switch (Statut) {
    case TStatut::Ok:
    case TStatut::Abandon:
      break;
    case TStatut::Temps:
      r.Faute = Partie::TRaison::Temps;
      break;
    case TStatut::Reponse:
      r.Faute = Partie::TRaison::Reponse;
      break;
    case TStatut::Memoire:
      r.Faute = Partie::TRaison::Memoire;
      break;
    case TStatut::Plantage:
      r.Faute = Partie::TRaison::Plantage;
      break;
  }
  return r;
}

THote::THote(std::string bibliotheque) : THote(std::move(bibliotheque), TReglages()) {}

THote::THote(std::string bibliotheque, TReglages reglages)
    : F(std::make_unique<TLiaison>(std::move(bibliotheque), std::move(reglages))) {}

THote::~THote() = default;

std::string THote::RefusDuBac() {
  return TLiaison::RefusDuBac();
}

std::vector<THote::TJugement> THote::Examine(std::vector<std::string> bibliotheques,
                                             TReglages reglages) {
  return TLiaison::Examine(std::move(bibliotheques), std::move(reglages));
}

const std::string& THote::Bibliotheque() const {
  return F->Bibliotheque();
}

const THote::TJugement& THote::Jugement() const {
  return F->Jugement();
}

bool THote::Recharge() {
  return F->Recharge();
}

void THote::LanceRecharge() {
  F->LanceRecharge();
}

bool THote::RechargeLancee() const {
  return F->RechargeLancee();
}

std::chrono::nanoseconds THote::DureeRechargement() const {
  return F->DureeRechargement();
}

const std::string& THote::Erreur() const {
  return F->Erreur();
}

THote::TCoupRecu THote::Joue(const TPlateau& plateau, std::uint8_t couleur,
                             std::chrono::milliseconds limite, const std::atomic<bool>* abandon) {
  return F->Joue(plateau, couleur, limite, abandon);
}

bool THote::EnMarche() const {
  return F->EnMarche();
}

bool THote::Isole() const {
  return F->Isole();
}

void THote::Tue() {
  F->Tue();
}
