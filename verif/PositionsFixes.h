#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/vorpex_joueur.h"

// The games a player is checked on, played as a match plays them: openings of random plies
// drawn from a seed as the arena draws them, each played with both colours, each game in a
// process that never ran the player, against an opponent that plays a legal move drawn from
// the same seed; so that nothing tells the player it is being checked rather than playing a
// match. Everything here is written out, the random generator included, so that the games and
// the signature of a player's moves can change neither with a compiler nor with a standard
// library: for a given seed, a player's signature changes exactly when its play does.
namespace Verif {

struct TPositionFixe {
  std::string Nom;  // where it comes from, in French: "partie 3 (graine 1), coup 12"
  TPlateau Plateau;
};

// One call of ComputeMove: a position and a colour that has a legal move there.
struct TQuestion {
  std::size_t Position;
  std::uint8_t Couleur;
};

// The games of a check.
struct TPlanDeJeu {
  std::uint64_t Graine = 1;
  int Parties = 16;  // whole pairs: each opening with both colours
  int PlisOuverture = 4;
  int CoupsMax = 1000;
};
// After the games, in a process of their own, positions where the rules are at their edges:
// a single legal move, reached by a copy, then by a jump; a side that must pass; boards with
// one to four empty squares left. Whatever the player makes of being asked them, it has
// played the games before.
std::vector<TPositionFixe> PositionsParticulieres();
// Colour 1, then colour 2, on each position in turn, wherever that colour can move.
std::vector<TQuestion> Questions(const std::vector<TPositionFixe>& positions);

// The opening of game `partie` (from 0) and the colour the player has in it.
struct TDepart {
  TPlateau Plateau;
  std::uint8_t Trait = 1;
  int Plis = 0;
  std::uint8_t Couleur = 1;
};
TDepart Depart(const TPlanDeJeu& plan, int partie);
// The opponent's move on its turn in game `partie`, at its `coup`-th call (from 0).
TCoup CoupAdverse(const TPlanDeJeu& plan, int partie, int coup, const TPlateau& p,
                  std::uint8_t couleur);

// The moves folded into 32 bits (FNV-1a over their bytes, least significant first).
std::uint32_t Signature(const std::vector<TCoup>& coups);
// "0x0123abcd".
std::string TexteSignature(std::uint32_t signature);

}  // namespace Verif
