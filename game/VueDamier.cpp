// The board view: the squares and headers of the grid, and the animation of a move.
#include <cstring>

#include "game/UF_Vorpex.h"
#include "platform/Couleurs.h"
#include "platform/Horloge.h"

namespace {

// Insets a rectangle by e pixels on every side, so a larger e gives a smaller disc.
TRect Retreci(const TRect& r, int e) {
  return {r.Left + e, r.Top + e, r.Right - e, r.Bottom - e};
}

// One frame of an animation: on the screen at once, then held for 10 ms.
void Pause(TDrawGrid* grille) {
  grille->Flush();
  Horloge::Dors(10);
}

// The square is the move's source or its destination.
bool EstCaseDuCoup(TCoup coup, int col, int lig) {
  return (TCoupColDep(coup) == col && TCoupLigDep(coup) == lig) ||
         (TCoupColArr(coup) == col && TCoupLigArr(coup) == lig);
}

}  // namespace

void TEcrPrin::PlateauDrawCell(int col, int row, const TRect& rect) {
  if (col != 0 && row != 0) {
    DessineCase(col, row);
    return;
  }
  QString texte;
  if (col != 0) {
    // Column headers are digits from 1 and row headers letters from A. The corner cell (0, 0) gets
    // an empty text but is still cleared.
    texte = QChar(u'0' + col);
  } else if (row != 0) {
    texte = QChar(u'A' + row - 1);
  }
  TCanvas& canvas = Plateau->Canvas();
  canvas.Font = Plateau->font();
  canvas.FontColor = Couleurs::clWindowText();
  const int x = rect.Left + (rect.Width() - canvas.TextWidth(texte)) / 2;
  const int y = rect.Top + (rect.Height() - canvas.TextHeight(texte)) / 2;
  canvas.Brush = {Couleurs::clWindow(), TBrushStyle::Solid};
  canvas.FillRect(rect);
  canvas.TextOut(x, y, texte);
}

void TEcrPrin::DessineCase(int gc, int gr) {
  TCanvas& canvas = Plateau->Canvas();
  const TRect r = Plateau->CellRect(gc, gr);
  // gc and gr are grid coordinates, one more than the board's, since column and row 0 hold the
  // headers.
  const bool choisie =
      Selection && gc == TCoupColDep(CoupCourant) + 1 && gr == TCoupLigDep(CoupCourant) + 1;
  QColor fond = choisie ? Couleurs::clBtnFace() : Couleurs::clWindow();
  // A selected square keeps its selection colour even when it is part of the refused move.
  if (!choisie && CoupRefuse && EstCaseDuCoup(*CoupRefuse, gc - 1, gr - 1))
    fond = CouleursJoueurs(3);
  canvas.Brush = {fond, TBrushStyle::Solid};
  canvas.Pen = {Couleurs::clBlack(), TPenMode::Copy};
  canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  const std::uint8_t v = Regles::Case(Damier, gc - 1, gr - 1);
  if (v != VORPEX_VIDE) {
    canvas.Brush.Color = CouleursJoueurs(v);
    const TRect disque = Retreci(r, Marge);
    canvas.Ellipse(disque.Left, disque.Top, disque.Right, disque.Bottom);
  }
}

void TEcrPrin::PoseCase(int col, int lig, std::uint8_t valeur) {
  Regles::Case(Damier, col, lig) = valeur;
  DessineCase(col + 1, lig + 1);
}

void TEcrPrin::JoueCoup(TCoup coup) {
  // The mover is read before anything changes, since the whole animation uses its colour.
  const std::uint8_t m = JoueurCourant;
  const int cd = TCoupColDep(coup), ld = TCoupLigDep(coup);
  const int ca = TCoupColArr(coup), la = TCoupLigArr(coup);
  // The rules make the board after the move; the animation reveals it square by square.
  TPlateau apres;
  std::memcpy(apres, Damier, sizeof apres);
  Regles::AppliqueCoup(apres, coup, m);
  const Regles::TConversions convertis = Regles::Conversions(Damier, coup, m);
  // Damier takes each square's new value as that square's animation starts, with the converted
  // squares last, so a redraw in between shows the state reached.
  const auto revele = [&apres](int c, int l) {
    Regles::Case(Damier, c, l) = Regles::Case(apres, c, l);
  };
  AjouteCoup(coup, m);

  // The inset counters of the animation are bytes: outside these sizes the move is simply
  // put on the board.
  if (TailleCase < 2 || TailleCase > 511) {
    std::memcpy(Damier, apres, sizeof Damier);
    DessineCase(cd + 1, ld + 1);
    DessineCase(ca + 1, la + 1);
    for (const Regles::TCase& k : convertis) DessineCase(k.Col + 1, k.Lig + 1);
    Plateau->Flush();
    return;
  }

  TCanvas& canvas = Plateau->Canvas();
  // This is half a square less one pixel: with 43-pixel squares, R0 = 20 and Marge = 4, so each
  // phase below takes 17 frames of about 10 ms.
  const int R0 = TailleCase / 2 - 1;
  auto ellipse = [&canvas, this](int c, int l, int e) {
    const TRect r = Retreci(Plateau->CellRect(c + 1, l + 1), e);
    canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
  };
  canvas.Pen = {Couleurs::clBlack(), TPenMode::Copy};

  // A move that is not a copy empties its source: the disc shrinks from full size toward the
  // centre, and each frame is erased before the next.
  if (!Regles::EstCopie(coup)) {
    revele(cd, ld);
    const TRect r = Plateau->CellRect(cd + 1, ld + 1);
    canvas.Brush = {Couleurs::clWindow(), TBrushStyle::Solid};
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    for (int e = Marge; e <= R0; ++e) {
      canvas.Brush.Color = CouleursJoueurs(m);
      ellipse(cd, ld, e);
      Pause(Plateau);
      canvas.Brush.Color = Couleurs::clWindow();
      canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    }
  } else {
    // A copy leaves its source as the rules made it, drawn at once.
    PoseCase(cd, ld, Regles::Case(apres, cd, ld));
  }

  revele(ca, la);
  canvas.Brush = {CouleursJoueurs(m), TBrushStyle::Solid};
  // The destination's disc grows outward from the centre as the inset falls from R0 to Marge.
  for (int r = R0; r >= Marge; --r) {
    ellipse(ca, la, r);
    Pause(Plateau);
  }

  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.Pen.Color = CouleursJoueurs(m);
  // Converted pieces get a ring in the mover's colour that widens over the old colour; the clear
  // brush leaves their inside untouched.
  for (int r = R0; r >= Marge; --r) {
    for (const Regles::TCase& k : convertis) ellipse(k.Col, k.Lig, r);
    Pause(Plateau);
  }

  canvas.Brush = {CouleursJoueurs(m), TBrushStyle::Solid};
  canvas.Pen.Color = Couleurs::clBlack();
  // Each converted square is then filled in the mover's colour with the black outline of a resting
  // piece, and only after that updated in Damier.
  for (const Regles::TCase& k : convertis) {
    ellipse(k.Col, k.Lig, Marge);
    revele(k.Col, k.Lig);
  }
  Plateau->Flush();
}
