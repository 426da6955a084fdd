// The three exports of the player; everything else in the library stays hidden.
#include <cstring>

#include "refplayer/Player.h"
#include "sdk/vorpex_joueur.h"

namespace {

// One per loaded copy of the library, zero at load: two sides of a host that load the same
// file share it, and a fresh load starts the sequence again.
Ferrox::TEtat Etat;

constexpr char Nom[] = "Ferrox (V1.1)";

}  // namespace

VORPEX_JOUEUR_API char* VORPEX_APPEL GetPlayerName(char* buffer) {
  constexpr std::size_t longueur = sizeof Nom - 1;
  buffer[0] = static_cast<char>(longueur);
  std::memcpy(buffer + 1, Nom, longueur);
  return buffer;
}

VORPEX_JOUEUR_API std::int32_t VORPEX_APPEL GetBoardSize(void) {
  return VORPEX_TAILLE;
}

VORPEX_JOUEUR_API std::uint32_t VORPEX_APPEL ComputeMove(const std::uint8_t* board,
                                                         std::uint32_t colour) {
  return Ferrox::ComputeMove(Etat, board, colour);
}
