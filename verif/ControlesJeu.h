#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "hote/Hote.h"
#include "verif/PositionsFixes.h"
#include "verif/Rapport.h"

// A player's play on the fixed positions, in its host, and what the checker makes of it.
namespace Verif {

// One pass over the questions, from a fresh load: the answers as far as they went.
struct TPassage {
  std::vector<TCoup> Coups;
  std::vector<std::uint64_t> Ns;  // each move's thinking time
  std::size_t PlateauxEcrits = 0;
  // The answer that ended the pass early, to question number Coups.size(): a call that
  // failed, or an illegal move (then its status is Ok).
  std::optional<THote::TCoupRecu> Faute;
};

// Asks the host the questions in order, each within `limite`, up to the first fault.
TPassage Passe(THote& hote, const std::vector<TPositionFixe>& positions,
               const std::vector<TQuestion>& questions, std::chrono::milliseconds limite);

struct TJeu {
  std::vector<TConstat> Constats;
  std::optional<std::uint32_t> Signature;  // when every move of both passes was legal
};

// The findings of a first pass and of a second one after a reload (null when the first
// failed). `gardee`: the system keeps the library loaded after its release. `programme`: the
// player is a program, asked by lines rather than by calls.
TJeu ConstatsJeu(const std::vector<TPositionFixe>& positions,
                 const std::vector<TQuestion>& questions, const TPassage& premier,
                 const TPassage* second, bool gardee, std::chrono::milliseconds limite,
                 bool programme = false);

}  // namespace Verif
