// The board on screen: the painted squares, the frames of a move, the move list and the
// cursor over the board.
#include <QListWidget>
#include <cstring>
#include <random>

#include "game/ListeCoups.h"
#include "platform/Couleurs.h"
#include "tests/game/Fenetres.h"

namespace {

// A board from seven rows A..G of seven columns: '.' empty, 'x' side 1, 'o' side 2.
void Pose(const char* const (&lignes)[7]) {
  // Row string l becomes row l and character c becomes column c in Case(Damier, column, row); any
  // other character leaves the square empty.
  for (int l = 0; l < 7; ++l) {
    for (int c = 0; c < 7; ++c) {
      const char ch = lignes[l][c];
      Regles::Case(Damier, c, l) = ch == 'x' ? 1 : ch == 'o' ? 2 : 0;
    }
  }
}

}  // namespace

// Opens the main window on the divers folder before each test; the helpers read the colours the
// board painted.
class VueDamier : public FenetresTest {
 protected:
  TEcrPrin& Ecr() { return Programme->EcrPrin(); }
  void SetUp() override {
    FenetresTest::SetUp();
    Ouvre("divers");
  }
  // The colour at a point of a square, (dx, dy) from its top-left corner (or its centre).
  QColor Pixel(int col, int lig, int dx = -1, int dy = -1) {
    // Grid row 0 and column 0 hold the headers, so board square (col, lig) is grid cell (col + 1,
    // lig + 1).
    const TRect r = Ecr().Plateau->CellRect(col + 1, lig + 1);
    // A negative offset picks the centre: for a square spanning 10 to 40, x is 25.
    const int x = dx < 0 ? (r.Left + r.Right) / 2 : r.Left + dx;
    const int y = dy < 0 ? (r.Top + r.Bottom) / 2 : r.Top + dy;
    return Ecr().Plateau->Image().pixelColor(x, y);
  }
  // True if any pixel of r, right and bottom edges excluded, has lightness under 100, as header
  // text does.
  bool ContientSombre(const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        if (Ecr().Plateau->Image().pixelColor(x, y).lightness() < 100) return true;
      }
    }
    return false;
  }
};

TEST_F(VueDamier, ARepaintDrawsHeadersSquaresPiecesAndTheSelection) {
  Regles::PositionDepart(Damier);
  JoueurCourant = 1;
  Selection = true;
  // The selected square is the move's source, here (0, 0).
  CoupCourant = TCoupFait(0, 0, 0, 0);
  Ecr().Plateau->PaintAll();

  EXPECT_FALSE(ContientSombre(Ecr().Plateau->CellRect(0, 0))) << "the corner is blank";
  for (int i = 1; i <= 7; ++i) {
    EXPECT_TRUE(ContientSombre(Ecr().Plateau->CellRect(i, 0))) << "column header " << i;
    EXPECT_TRUE(ContientSombre(Ecr().Plateau->CellRect(0, i))) << "row header " << i;
  }
  // An empty square shows the window colour at its centre and black 10 pixels down its left edge.
  EXPECT_EQ(Pixel(3, 3), Couleurs::clWindow());
  EXPECT_EQ(Pixel(3, 3, 0, 10), Couleurs::clBlack()) << "the square's outline";
  // Side 1 is painted aqua and side 2 green; near the corner, the selected square shows the button
  // face where an unselected one shows the window colour.
  EXPECT_EQ(Pixel(0, 0), Couleurs::clAqua());
  EXPECT_EQ(Pixel(0, 0, 2, 2), Couleurs::clBtnFace()) << "the selected square";
  EXPECT_EQ(Pixel(6, 6), Couleurs::clAqua());
  EXPECT_EQ(Pixel(6, 6, 2, 2), Couleurs::clWindow());
  EXPECT_EQ(Pixel(0, 6), Couleurs::clGreen());
  EXPECT_EQ(Pixel(6, 0), Couleurs::clGreen());
}

TEST_F(VueDamier, AJumpNextToTheOpponentEndsWithTheMoversPieces) {
  Pose({".......", "..oo...", "...o...", ".......", ".x.....", ".......", "......o"});
  JoueurCourant = 1;
  Ecr().Plateau->PaintAll();
  Ecr().JoueCoup(TCoupFait(1, 4, 2, 2));  // E2 -> C3
  // A jump that converts neighbours pauses through three phases of 17 pauses each; the copy below
  // goes through two.
  EXPECT_EQ(Pauses, 3 * 17);
  EXPECT_EQ(Pixel(1, 4), Couleurs::clWindow()) << "the source is blank";
  // The target C3 and its three former side-2 neighbours are now side 1 and painted aqua.
  for (auto [c, l] : {std::pair{2, 2}, {2, 1}, {3, 1}, {3, 2}}) {
    EXPECT_EQ(Pixel(c, l), Couleurs::clAqua()) << c << "," << l;
    EXPECT_EQ(Regles::Case(Damier, c, l), 1);
  }
  EXPECT_EQ(Pixel(6, 6), Couleurs::clGreen()) << "out of reach";
  // From 1 piece of side 1 and 4 of side 2, the jump leaves 44 empty squares, 4 of side 1 and 1 of
  // side 2.
  EXPECT_EQ(Regles::Compte(Damier), (Regles::TComptes{44, 4, 1}));
  ASSERT_EQ(Ecr().Coups->count(), 1);
  // Each list entry starts with a character whose code is the mover's colour, then the move text.
  EXPECT_EQ(Ecr().Coups->item(0)->text(), QString(QChar(1)) + "E2->C3");
}

TEST_F(VueDamier, ACopyPausesThroughEveryPhaseEvenWithNothingToConvert) {
  Regles::PositionDepart(Damier);
  JoueurCourant = 1;
  Ecr().JoueCoup(TCoupFait(0, 0, 1, 1));
  EXPECT_EQ(Pauses, 2 * 17);
  EXPECT_EQ(Pixel(0, 0), Couleurs::clAqua());
  EXPECT_EQ(Pixel(1, 1), Couleurs::clAqua());
}

// Around A1 the block is clipped to the board: A2, B1 and B2 convert, and A3 stays side 2.
TEST_F(VueDamier, AMoveIntoACornerConvertsOnlyTheClippedBlock) {
  Pose({".oo....", "oo.....", "x......", ".......", ".......", ".......", "......."});
  JoueurCourant = 1;
  Ecr().Plateau->PaintAll();
  Ecr().JoueCoup(TCoupFait(0, 2, 0, 0));  // C1 -> A1
  EXPECT_EQ(Regles::Case(Damier, 1, 0), 1);
  EXPECT_EQ(Regles::Case(Damier, 0, 1), 1);
  EXPECT_EQ(Regles::Case(Damier, 1, 1), 1);
  EXPECT_EQ(Regles::Case(Damier, 2, 0), 2) << "outside the block";
  EXPECT_EQ(Pixel(2, 0), Couleurs::clGreen());
  EXPECT_EQ(Pixel(1, 1), Couleurs::clAqua());
}

TEST_F(VueDamier, SquaresTooLargeForTheAnimationAreSetAtOnce) {
  Regles::PositionDepart(Damier);
  JoueurCourant = 2;
  const int taille = TailleCase;
  // At 600 pixels a square is too large to animate, so the move is set without any pause.
  TailleCase = 600;
  Ecr().JoueCoup(TCoupFait(6, 0, 4, 0));
  // Restored before the checks, so the shared size is normal again whatever they find.
  TailleCase = taille;
  EXPECT_EQ(Pauses, 0);
  EXPECT_EQ(Regles::Compte(Damier), (Regles::TComptes{45, 2, 2}));
  EXPECT_EQ(Regles::Case(Damier, 4, 0), 2);
}

// Over 200 tries, JoueCoup must leave the board that AppliqueCoup makes on a copy, with random
// boards, colours and legal moves.
TEST_F(VueDamier, TheAnimatedMoveLeavesTheBoardTheRulesMake) {
  std::mt19937 alea(20240611);
  const int taille = TailleCase;
  for (int essai = 0; essai < 200; ++essai) {
    // Each square is drawn from 0 to 2: empty or either side.
    for (auto& c : Damier) c = static_cast<std::uint8_t>(alea() % 3);
    const auto m = static_cast<std::uint8_t>(1 + alea() % 2);
    TCoup coup;
    do {
      // Moves are drawn again until Regles accepts one for colour m.
      coup = TCoupFait(alea() % 7, alea() % 7, alea() % 7, alea() % 7);
    } while (!Regles::EstLegal(Damier, coup, m));
    TPlateau attendu;
    std::memcpy(attendu, Damier, sizeof attendu);
    Regles::AppliqueCoup(attendu, coup, m);
    JoueurCourant = m;
    TailleCase = essai % 4 == 3 ? 600 : taille;  // now and then, squares too large to animate
    Ecr().JoueCoup(coup);
    TailleCase = taille;
    // ASSERT stops at the first mismatch and prints the move in hex with its colour and try.
    ASSERT_EQ(std::memcmp(Damier, attendu, sizeof attendu), 0)
        << "move " << std::hex << coup << " of colour " << int{m} << ", try " << essai;
  }
}

TEST_F(VueDamier, MoveListRowsCarryTheirColour) {
  EXPECT_EQ(TexteCoup(TCoupFait(2, 1, 4, 3), 2), QString(QChar(2)) + "B3->D5");
  EXPECT_EQ(TexteCoup(TCoupFait(7, 0, 255, 9), 3), QString(QChar(3)) + "A8->J0");
  QListWidget* coups = Ecr().Coups;
  // Colours 1, 2 and 3 give aqua, green and red rows, and only the aqua row has black text; each
  // added row becomes current, so the third ends as row 2.
  Ecr().AjouteCoup(TCoupFait(0, 0, 1, 1), 1);
  Ecr().AjouteCoup(TCoupFait(0, 6, 1, 5), 2);
  Ecr().AjouteCoup(TCoupFait(0, 0, 3, 0), 3);
  EXPECT_EQ(coups->count(), 3);
  EXPECT_EQ(coups->currentRow(), 2);
  const QImage image = coups->viewport()->grab().toImage();
  struct Ligne {
    QColor fond;
    bool texteNoir;
  } lignes[] = {
      {Couleurs::clAqua(), true}, {Couleurs::clGreen(), false}, {Couleurs::clRed(), false}};
  for (int i = 0; i < 3; ++i) {
    const QRect r = coups->visualItemRect(coups->item(i));
    EXPECT_EQ(r.height(), 16);
    EXPECT_EQ(image.pixelColor(r.left(), r.top()), lignes[i].fond) << i;
    bool texte = false;
    // From 2 to 39 pixels into the row, looks for a pixel dark below 60 for black text or light
    // above 200 for white text.
    for (int x = r.left() + 2; x < r.left() + 40; ++x) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const int clarte = image.pixelColor(x, y).lightness();
        texte |= lignes[i].texteNoir ? clarte < 60 : clarte > 200;
      }
    }
    EXPECT_TRUE(texte) << "row " << i << " shows its text";
  }
}

TEST_F(VueDamier, TheCursorShowsWhereAPressWouldAct) {
  TDrawGrid* grille = Ecr().Plateau;
  const auto curseur = [grille](int c, int l) {
    QTest::mouseMove(grille, CentreCase(grille, c, l));
    return grille->cursor().shape();
  };
  const Qt::CursorShape main = Qt::PointingHandCursor, non = Qt::ForbiddenCursor;
  // Before the first game every square is empty and nobody is to move.
  EXPECT_EQ(curseur(3, 3), main);
  // A point 5 pixels into the contents lies in the header corner, where a press does nothing.
  QTest::mouseMove(grille, grille->contentsRect().topLeft() + QPoint(5, 5));
  EXPECT_EQ(grille->cursor().shape(), non) << "a header";

  Regles::PositionDepart(Damier);
  JoueurCourant = 1;
  Selection = false;
  EXPECT_EQ(curseur(0, 0), main) << "own piece";
  EXPECT_EQ(curseur(0, 6), non) << "the opponent's";
  // An empty square with no selection.
  EXPECT_EQ(curseur(1, 1), non) << "empty, nothing selected";
  Selection = true;
  CoupCourant = TCoupFait(0, 0, 0, 0);
  // With A1 selected, C3 is two squares away and in reach; A4 is three away.
  EXPECT_EQ(curseur(2, 2), main) << "within reach";
  EXPECT_EQ(curseur(3, 0), non) << "out of reach";

  JoueurCourant = 2;  // after a game: the winner's pieces
  Selection = false;
  EXPECT_EQ(curseur(6, 0), main);
  EXPECT_EQ(curseur(6, 6), non);
}
