#pragma once
// Games made under the rules for the tests of the match file: each side plays its k-th legal
// move in scan order, so that games differ with k.
#include <cstring>
#include <string>

#include "journal/Enregistrement.h"
#include "regles/Regles.h"

namespace parties {

// Game `numero` from the start position after `ouverture` (plies in the game's notation),
// played to its end, or stopped before ply `arret` (counted from the start) by a fault of
// the side to move.
inline TPartieJouee Joue(int numero, const std::string& ouverture = "", std::size_t k = 0,
                         std::size_t arret = SIZE_MAX,
                         Partie::TRaison faute = Partie::TRaison::Plantage) {
  TPartieJouee partie;
  partie.Numero = numero;
  partie.Ouverture = ouverture;
  Partie::TResultat& r = partie.Resultat;
  TPlateau p;
  Regles::PositionDepart(p);
  std::uint8_t trait = 1;
  std::size_t plis = 0;
  for (std::size_t debut = 0; debut < ouverture.size(); debut += 7, ++plis) {
    const TCoup coup = *Regles::LitNotation(ouverture.substr(debut, 6));
    Regles::AppliqueCoup(p, coup, trait);
    trait = Regles::ApresCoup(p, trait).Trait;
  }
  for (bool finie = false; !finie; ++plis) {
    if (plis == arret) {
      r.Raison = faute;
      r.Fautif = trait;
      break;
    }
    const std::vector<TCoup> coups = Regles::CoupsLegaux(p, trait);
    const TCoup coup = coups[k % coups.size()];
    r.Reflexion[trait - 1].Ns.push_back(1000 + plis);
    Regles::AppliqueCoup(p, coup, trait);
    r.Coups.push_back(coup);
    const Regles::TSuite suite = Regles::ApresCoup(p, trait);
    trait = suite.Trait;
    finie = suite.Finie;
  }
  r.Pions = Regles::Compte(p);
  r.Gagnant = r.Fautif ? static_cast<std::uint8_t>(3 - r.Fautif) : Regles::Gagnant(r.Pions);
  return partie;
}

}  // namespace parties
