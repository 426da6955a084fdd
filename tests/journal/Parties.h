#pragma once
// Games made under the rules for the tests of the match file, by the game loop itself: each
// side plays its k-th legal move in scan order, so that games differ with k.
#include <climits>
#include <cstdint>
#include <string>

#include "journal/Enregistrement.h"
#include "regles/Partie.h"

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
  const Ouvertures::TPosition depart = *Ouvertures::Joue(*Ouvertures::DepuisTexte(ouverture));
  // Both sides count the plies: the loop asks one side per ply.
  std::size_t plis = static_cast<std::size_t>(depart.Plis);
  const Partie::TJoueur joueur = [&](const TPlateau& p, std::uint8_t trait) {
    Partie::TReponse r;
    if (plis == arret) {
      r.Faute = faute;
      return r;
    }
    const std::vector<TCoup> coups = Regles::CoupsLegaux(p, trait);
    r.Coup = coups[k % coups.size()];
    r.Ns = 1000 + plis++;
    return r;
  };
  partie.Resultat = Partie::Joue(depart, joueur, joueur, INT_MAX);
  return partie;
}

}  // namespace parties
