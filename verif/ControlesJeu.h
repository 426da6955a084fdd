#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "hote/Hote.h"
#include "verif/PositionsFixes.h"
#include "verif/Rapport.h"

// A player's play in games played as a match plays them, in its host, and what the checker
// makes of it.
namespace Verif {

// One pass over the games of a plan, each from a fresh load: the positions the player was
// asked about, in order, and its answers as far as they went.
struct TPassage {
  std::vector<TPositionFixe> Positions;
  std::vector<TQuestion> Questions;
  std::vector<TCoup> Coups;
  std::vector<std::uint64_t> Ns;  // each move's thinking time
  std::size_t PlateauxEcrits = 0;
  std::uint64_t FauteNs = 0;  // how long the call that failed took, by the checker's clock
  // The answer that ended the pass early, to question number Coups.size(): a call that
  // failed, or an illegal move (then its status is Ok).
  std::optional<THote::TCoupRecu> Faute;
  // Why a fresh load failed, which ended the pass before a game.
  std::string Echec;
};

// Plays the games of the plan, each from a fresh load, each move within `limite`, up to the
// first fault; `avance`, when given, hears of each move before it is asked, with its game
// (the plan's number of games for the positions after them).
TPassage Passe(THote& hote, const TPlanDeJeu& plan, std::chrono::milliseconds limite,
               const std::function<void(int, std::size_t)>& avance = {});

struct TJeu {
  std::vector<TConstat> Constats;
  std::optional<std::uint32_t> Signature;  // when every move of both passes was legal
};

// The findings of a first pass and of a second one of the same games (null when the first
// failed). `gardee`: the system keeps the library loaded after its release. `programme`: the
// player is a program, asked by lines rather than by calls.
TJeu ConstatsJeu(const TPlanDeJeu& plan, const TPassage& premier, const TPassage* second,
                 bool gardee, std::chrono::milliseconds limite, bool programme = false);

}  // namespace Verif
