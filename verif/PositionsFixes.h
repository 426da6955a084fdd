#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/vorpex_joueur.h"

// The positions a player is checked on, always the same ones in the same order, and the
// signature of its play on them. Everything here is written out, the random generator
// included, so that neither the set nor the signature can change with a compiler or a
// standard library: a player's signature changes exactly when its play does.
namespace Verif {

struct TPositionFixe {
  std::string Nom;  // what it is, in French: "partie au hasard 1, après 12 coups"
  TPlateau Plateau;
};

// The start position; a position with a single legal move, reached by a copy, then by a
// jump; a position where each side in turn must pass; boards with one to four empty squares
// left; every position of random games from the start to their end.
std::vector<TPositionFixe> PositionsFixes();

// One call of ComputeMove: a position and a colour that has a legal move there.
struct TQuestion {
  std::size_t Position;
  std::uint8_t Couleur;
};
// Colour 1, then colour 2, on each position in turn, wherever that colour can move.
std::vector<TQuestion> Questions(const std::vector<TPositionFixe>& positions);

// The moves folded into 32 bits (FNV-1a over their bytes, least significant first).
std::uint32_t Signature(const std::vector<TCoup>& coups);
// "0x0123abcd".
std::string TexteSignature(std::uint32_t signature);

}  // namespace Verif
