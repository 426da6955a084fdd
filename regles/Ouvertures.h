#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/vorpex_joueur.h"

// The positions games start from: a few plies from the start position, drawn at random or
// read from a file, each played twice with the colours swapped.
namespace Ouvertures {

using TOuverture = std::vector<TCoup>;

// The plies in the game's notation, separated by spaces ("A1->B2 G7->F5").
std::string Texte(const TOuverture& ouverture);
// The plies of such a text, exactly as Texte writes them; nothing when it is anything else.
// Whether they are legal is not looked at.
std::optional<TOuverture> DepuisTexte(std::string_view texte);

// The position after an opening.
struct TPosition {
  TPlateau Plateau;
  std::uint8_t Trait = 1;
  bool Finie = false;
  int Plis = 0;
};
// Nothing when one of its plies is illegal.
std::optional<TPosition> Joue(const TOuverture& ouverture);

// `plis` legal plies drawn for the pair numbered `paire` from the seed. Each pair has its
// own sequence, so that a pair's opening does not depend on the others; a ply that would end
// the game ends the opening before it.
TOuverture Aleatoire(std::uint64_t graine, std::uint64_t paire, int plis);

// One opening per line, in the game's notation; empty lines and lines starting with '#'
// are skipped. Nothing when a line is bad, with the first bad line and what is wrong with it.
std::optional<std::vector<TOuverture>> Lit(std::istream& entree, std::string& erreur);

}  // namespace Ouvertures
