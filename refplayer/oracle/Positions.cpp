/*
 * Builds test boards in two ways. Aleatoire scatters pieces on distinct random squares. Partie
 * plays a whole game of uniformly drawn legal moves and asks the rules after each move for the
 * next side and whether the game is over. Both draw only from the caller's mt19937, so a fixed
 * seed gives the same boards.
 */
#include "refplayer/oracle/Positions.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "regles/Regles.h"

namespace Positions {

void Aleatoire(std::mt19937& rng, int pieces, int part1, TPlateau& board) {
  std::array<int, VORPEX_NB_CASES> cases;
  std::iota(cases.begin(), cases.end(), 0);
  // This is a partial Fisher-Yates shuffle: the first `pieces` entries become distinct squares, so
  // `pieces` must not exceed the square count.
  for (int i = 0; i < pieces; ++i) std::swap(cases[i], cases[i + rng() % (cases.size() - i)]);
  std::fill(std::begin(board), std::end(board), VORPEX_VIDE);
  for (int i = 0; i < pieces; ++i) {
    // Because the draw is compared with part1, a part1 of 0 gives only colour 2 and a part1 of 100
    // gives only colour 1.
    board[cases[i]] = static_cast<int>(rng() % 100) < part1 ? VORPEX_JOUEUR1 : VORPEX_JOUEUR2;
  }
}

namespace {

TCoup CoupAuHasard(std::mt19937& rng, const TPlateau& board, std::uint8_t couleur) {
  std::array<TCoup, VORPEX_NB_CASES * 24> coups;
  int n = 0;
  for (int s = 0; s < VORPEX_NB_CASES; ++s) {
    if (board[s] != couleur) continue;
    for (int d = 0; d < VORPEX_NB_CASES; ++d) {
      const TCoup c = TCoupFait(static_cast<std::uint8_t>(s / 7), static_cast<std::uint8_t>(s % 7),
                                static_cast<std::uint8_t>(d / 7), static_cast<std::uint8_t>(d % 7));
      if (Regles::EstLegal(board, c, couleur)) coups[n++] = c;
    }
  }
  return coups[rng() % n];
}

}  // namespace

void Partie(std::mt19937& rng,
            const std::function<void(const TPlateau&, std::uint8_t trait, int coup)>& visit) {
  TPlateau board;
  Regles::PositionDepart(board);
  std::uint8_t trait = VORPEX_JOUEUR1;
  for (int coup = 0;; ++coup) {
    visit(board, trait, coup);
    Regles::AppliqueCoup(board, CoupAuHasard(rng, board, trait), trait);
    const Regles::TSuite suite = Regles::ApresCoup(board, trait);
    if (suite.Finie) {
      visit(board, suite.Trait, coup + 1);
      return;
    }
    trait = suite.Trait;
  }
}

}  // namespace Positions
