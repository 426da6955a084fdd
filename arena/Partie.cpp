/*
 * Plays one game on a private copy of the start board: the side to move answers through its
 * TJoueur, Regles checks and applies the move, and each side's times and cycles pile up under
 * index colour minus 1. A failure names the faulty colour, whose opponent wins; otherwise the
 * piece count decides.
 */
#include "arena/Partie.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Partie {

namespace {

// Ok and Abandon are handled in Joue before this is reached; any other status without its own case
// counts as a crash.
TRaison RaisonDe(THote::TStatut statut) {
  switch (statut) {
    case THote::TStatut::Temps:
      return TRaison::Temps;
    case THote::TStatut::Reponse:
      return TRaison::Reponse;
    case THote::TStatut::Memoire:
      return TRaison::Memoire;
    default:
      return TRaison::Plantage;
  }
}

}  // namespace

TResultat Joue(const Ouvertures::TPosition& depart, const TJoueur& cote1, const TJoueur& cote2,
               int coupsMax) {
  TResultat r;
  TPlateau p;
  std::memcpy(p, depart.Plateau, sizeof p);
  std::uint8_t trait = depart.Trait;
  bool finie = depart.Finie;
  for (int plis = depart.Plis; !finie; ++plis) {
    if (plis >= coupsMax) {
      r.Raison = TRaison::Limite;
      break;
    }
    const auto debut = std::chrono::steady_clock::now();
    const THote::TCoupRecu recu = (trait == 1 ? cote1 : cote2)(p, trait);
    // A resign returns at once, leaving Gagnant and Pions unset.
    if (recu.Statut == THote::TStatut::Abandon) {
      r.Abandonnee = true;
      return r;
    }
    if (recu.Statut == THote::TStatut::Temps) {
      // The move over the limit is the player's slowest: its time, as the runner's clock saw
      // it, counts among the others.
      r.Reflexion[trait - 1].Ns.push_back(static_cast<std::uint64_t>(
          std::chrono::nanoseconds(std::chrono::steady_clock::now() - debut).count()));
    }
    if (recu.Statut != THote::TStatut::Ok) {
      r.Raison = RaisonDe(recu.Statut);
      r.Fautif = trait;
      r.Detail = recu.Detail;
      break;
    }
    TReflexion& reflexion = r.Reflexion[trait - 1];
    // Recorded before the legality check, so an illegal move's time counts too.
    reflexion.Ns.push_back(recu.Ns);
    reflexion.CyclesTotal += recu.Cycles;
    reflexion.CyclesMax = std::max(reflexion.CyclesMax, recu.Cycles);
    if (!Regles::EstLegal(p, recu.Coup, trait)) {
      r.Raison = TRaison::Illegal;
      r.Fautif = trait;
      r.Detail = TexteRefuse(recu.Coup);
      break;
    }
    Regles::AppliqueCoup(p, recu.Coup, trait);
    r.Coups.push_back(recu.Coup);
    const Regles::TSuite suite = Regles::ApresCoup(p, trait);
    trait = suite.Trait;
    finie = suite.Finie;
  }
  r.Pions = Regles::Compte(p);
  // 3 - Fautif maps 1 to 2 and 2 to 1; after a normal end or the ply limit, the count decides.
  r.Gagnant = r.Fautif ? static_cast<std::uint8_t>(3 - r.Fautif) : Regles::Gagnant(r.Pions);
  return r;
}

}  // namespace Partie
