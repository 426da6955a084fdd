// Human moves with the mouse: the cursor tells what a press would do, clicks build the move.
#include "game/UF_Vorpex.h"

namespace {

// A press on (c, r) would complete the move from the selected piece: an empty square within
// reach. The source is not looked at again, since the board cannot change during the wait.
bool EstDestination(int c, int r) {
  return Selection && Regles::Case(Damier, c, r) == VORPEX_VIDE &&
         Regles::APortee(TCoupFait(TCoupColDep(CoupCourant), TCoupLigDep(CoupCourant),
                                   static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)));
}

}  // namespace

void TEcrPrin::PlateauMouseMove(int x, int y) {
  // While a library thinks a press does nothing, which the busy cursor says.
  if (FReflexionVisible) return;
  int col, row;
  Plateau->MouseToCell(x, y, col, row);
  const int c = col - 1, r = row - 1;
  bool main = false;
  if (c >= 0 && r >= 0) {
    const std::uint8_t v = Regles::Case(Damier, c, r);
    main = v == JoueurCourant || EstDestination(c, r);
  }
  Plateau->setCursor(main ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

void TEcrPrin::PlateauClick() {
  if (!AttenteHumain) return;
  const int c = Plateau->Col() - 1, r = Plateau->Row() - 1;
  const std::uint8_t v = Regles::Case(Damier, c, r);
  const int cd = TCoupColDep(CoupCourant), ld = TCoupLigDep(CoupCourant);
  if (v == JoueurCourant) {
    if (Selection && c == cd && r == ld) {
      Selection = false;
      DessineCase(c + 1, r + 1);
      return;
    }
    if (Selection) {
      Selection = false;
      DessineCase(cd + 1, ld + 1);
    }
    CoupCourant = TCoupFait(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r),
                            TCoupColArr(CoupCourant), TCoupLigArr(CoupCourant));
    Selection = true;
    DessineCase(c + 1, r + 1);
  } else if (EstDestination(c, r)) {
    CoupCourant = TCoupFait(static_cast<std::uint8_t>(cd), static_cast<std::uint8_t>(ld),
                            static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r));
    Selection = false;
    AttenteHumain = false;
  }
}
