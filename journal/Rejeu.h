#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/Enregistrement.h"
#include "regles/Regles.h"

// A recorded game played again under the rules, ply by ply from the start position: the
// opening's plies, then the players' moves. Only a game whose every ply is legal and whose
// recorded end is the one its moves give is accepted, so that what is shown of it is what
// the rules make of it.
namespace Rejeu {

// The position after some plies.
struct TEtat {
  TPlateau Plateau;
  std::uint8_t Trait = 1;  // the side to move
  Regles::TComptes Pions{};
};

struct TPli {
  TCoup Coup;
  std::uint8_t Couleur;  // the side that played it
};

struct TRejeu {
  std::vector<TPli> Plis;  // the opening's, then the players'
  std::size_t PlisOuverture = 0;
  std::vector<TEtat> Etats;     // after 0, 1, … all the plies
  std::optional<TCoup> Refuse;  // the illegal move that ended the game, if it did
};

// The game under the rules; nothing, with what is wrong in French, when a ply is not legal
// or comes past the limit, or when the file's end, pieces or winner are not the ones the
// moves give. `coupsMax` is the match's limit of plies.
std::optional<TRejeu> Rejoue(const TPartieJouee& partie, int coupsMax, std::string& erreur);

// Whether a game that a match file gives holds together, as its readers check it before they
// believe its result: the replay of Rejoue, without keeping its positions; the opening the
// seed draws for its pair, when the match draws them; a thinking time for each move each side
// made. False when it does not, with what does not, in French, after "la partie N ne se
// rejoue pas : ".
bool Recoupe(const TPartieJouee& partie, const TIdentite& identite, std::string& erreur);

// What makes a move illegal for that colour on that board ("la case d'arrivée est
// occupée"); empty when it is legal.
std::string PourquoiIllegal(const TPlateau& plateau, TCoup coup, std::uint8_t couleur);

}  // namespace Rejeu
