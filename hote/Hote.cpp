/*
 * Passes every THote operation on to the TLiaison it owns, which alone speaks to the host process,
 * and turns a call's status into the reason a game is lost. The pointer is set in the constructor
 * and nothing shown here resets it, so each forwarding call relies on it being there.
 */
#include "hote/Hote.h"

#include "hote/Liaison.h"

namespace {

// The reason a player loses its game for, when the call failed so.
std::optional<Partie::TRaison> Faute(THote::TStatut statut) {
  using enum Appel::TStatut;
  // Ok and Abandon cost the player nothing. Plantage falls through to the end, which also covers
  // any value outside the enumerators.
  switch (statut) {
    case Ok:
    case Abandon:
      return std::nullopt;
    case Temps:
      return Partie::TRaison::Temps;
    case Reponse:
      return Partie::TRaison::Reponse;
    case Memoire:
      return Partie::TRaison::Memoire;
    case Plantage:
      break;
  }
  return Partie::TRaison::Plantage;
}

}  // namespace

Partie::TReponse THote::TCoupRecu::PourLaPartie() const {
  // The last field is true only for Abandon, so a game can tell a wait the caller gave up apart
  // from one the player failed.
  return {Coup, Ns, Cycles, Faute(Statut), Detail, Statut == TStatut::Abandon};
}

// Delegates with the default settings: no memory limit, 64 processes, and 10 seconds per load.
THote::THote(std::string bibliotheque) : THote(std::move(bibliotheque), TReglages()) {}

THote::THote(std::string bibliotheque, TReglages reglages)
    : F(std::make_unique<TLiaison>(std::move(bibliotheque), std::move(reglages))) {}

// Defined here, where TLiaison is a complete type, because unique_ptr needs the full type to
// destroy what it owns.
THote::~THote() = default;

std::string THote::RefusDuBac() {
  return TLiaison::RefusDuBac();
}

std::string THote::ManquesDuBac() {
  return TLiaison::ManquesDuBac();
}

void THote::Libere() {
  F->Libere();
}

std::optional<std::uint64_t> THote::TempsProcesseur() const {
  return F->TempsProcesseur();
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
                             std::chrono::milliseconds limite, const std::atomic<bool>* abandon,
                             std::optional<std::chrono::milliseconds> partie) {
  return F->Joue(plateau, couleur, limite, abandon, partie);
}

void THote::AnnonceFin(std::uint8_t gagnant, std::string_view raison) {
  F->AnnonceFin(gagnant, raison);
}

bool THote::Programme() const {
  return F->Programme();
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
