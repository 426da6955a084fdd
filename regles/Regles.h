#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/vorpex_joueur.h"

// The rules of the game on a board, with no state of their own.
namespace Regles {

constexpr int Taille = VORPEX_TAILLE;

// NbPions: [0] empty squares, [1] and [2] the pieces of each colour.
using TComptes = std::array<std::uint8_t, 3>;

// The greater and the smaller of two signed 8-bit values: every neighbourhood range is
// clamped to the board with them, and x - d below 0 stays negative instead of wrapping.
constexpr std::int8_t Maxi(std::int8_t a, std::int8_t b) {
  return a > b ? a : b;
}
constexpr std::int8_t Mini(std::int8_t a, std::int8_t b) {
  return a < b ? a : b;
}

// The squares within distance d of (col, lig) on both axes, cut at the board's edges.
struct TBloc {
  int ColMin, ColMax, LigMin, LigMax;
};
TBloc Voisinage(int col, int lig, int d);

inline std::uint8_t& Case(TPlateau& p, int col, int lig) {
  return p[VorpexIndice(col, lig)];
}
inline std::uint8_t Case(const TPlateau& p, int col, int lig) {
  return p[VorpexIndice(col, lig)];
}

void PositionDepart(TPlateau& p);

// Each of the move's four coordinates is on the board (0..6).
bool SurLePlateau(TCoup coup);
// The destination lies at most two columns and two rows from the source.
bool APortee(TCoup coup);
bool EstLegal(const TPlateau& p, TCoup coup, std::uint8_t couleur);
// A copy moves at most one column and one row; anything farther is a jump.
bool EstCopie(TCoup coup);

struct TCase {
  int Col, Lig;
  bool operator==(const TCase&) const = default;
};
// The squares that a move converts: at most the eight around its destination.
class TConversions {
 public:
  const TCase* begin() const { return FCases.data(); }
  const TCase* end() const { return FCases.data() + FNombre; }
  int size() const { return FNombre; }
  void Ajoute(TCase c) { FCases[FNombre++] = c; }

 private:
  std::array<TCase, 8> FCases{};
  int FNombre = 0;
};
// The pieces of 3 - m around the destination of a legal move of colour m, column by column
// and, within a column, row by row.
TConversions Conversions(const TPlateau& p, TCoup coup, std::uint8_t m);
// Plays a legal move of colour m: a jump empties its source, the destination takes m, and
// so does every square of Conversions.
void AppliqueCoup(TPlateau& p, TCoup coup, std::uint8_t m);

bool PeutJouer(const TPlateau& p, std::uint8_t couleur);
// Every legal move of the colour, in scan order: source column, source row, destination
// column, destination row.
std::vector<TCoup> CoupsLegaux(const TPlateau& p, std::uint8_t couleur);
TComptes Compte(const TPlateau& p);

// What follows an accepted move of colour m, from the board after it.
struct TSuite {
  TComptes NbPions;
  std::uint8_t Trait;  // the side to move next: 3 - m, or m again when 3 - m must pass
  bool Finie;
};
TSuite ApresCoup(const TPlateau& p, std::uint8_t m);

// Side 1 wins with strictly more pieces; a tie goes to side 2.
std::uint8_t Gagnant(const TComptes& nbPions);

// A square in the game's notation: its row letter, then its column digit ("A1" top left).
std::string NomCase(int col, int lig);

// The board as the game shows it, rows A to G down, columns 1 to 7 across, a square as
// "." (empty), "1" or "2"; then its 49 bytes in memory order, to paste into a C program.
std::vector<std::string> DamierEnTexte(const TPlateau& p);
// A move in the game's notation, "A1->B2": the source's row letter and column digit, then
// the destination's. Coordinates past the board give the characters that follow G and 7.
std::string Notation(TCoup coup);
// The move that a text in that notation names (letters in either case); nothing when the
// text is anything else.
std::optional<TCoup> LitNotation(std::string_view texte);

}  // namespace Regles
