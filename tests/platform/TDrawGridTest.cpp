// The board's draw grid: which presses, drags and keys raise a click, and on which cell.
#include "platform/TDrawGrid.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

// An 8 by 8 grid whose first row and first column are 14-pixel header strips, with 20-pixel cells
// elsewhere. Its size, 14 + 7 * 20 + 4 = 158, holds every cell plus the 4-pixel border allowance.
struct Grille : ::testing::Test {
  TDrawGrid grille;
  int clics = 0;
  QList<QPoint> cellules;

  void SetUp() override {
    grille.SetSize(8, 8);
    grille.SetDefaultColWidth(20);
    grille.SetDefaultRowHeight(20);
    grille.SetColWidth(0, 14);
    grille.SetRowHeight(0, 14);
    grille.resize(14 + 7 * 20 + 4, 14 + 7 * 20 + 4);
    grille.OnClick = [this] {
      ++clics;
      // The current cell is recorded at the moment each click is raised, so a test can check which
      // cell the click landed on.
      cellules.append({grille.Col(), grille.Row()});
    };
    grille.show();
  }
  QPoint Centre(int col, int row) const {
    const TRect r = grille.CellRect(col, row);
    // CellRect is in content coordinates, so the frame's offset is added to reach widget
    // coordinates. Cell (3, 4) spans 54 to 74 by 74 to 94, which puts its centre at (64, 84)
    // before the offset.
    return grille.contentsRect().topLeft() + QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
};

}  // namespace

TEST_F(Grille, CellsLieSideBySideAfterTheHeaderStrips) {
  EXPECT_EQ(grille.CellRect(0, 0), (TRect{0, 0, 14, 14}));
  EXPECT_EQ(grille.CellRect(1, 1), (TRect{14, 14, 34, 34}));
  // Column 7 starts at 14 plus six 20-pixel columns, which is 134. Row 3 starts at 14 plus two
  // rows, which is 54.
  EXPECT_EQ(grille.CellRect(7, 3), (TRect{134, 54, 154, 74}));
  EXPECT_EQ(grille.BorderAllowance(), 4);
  int col, row;
  // x = 15 is one pixel into column 1, and y = 40 lies in row 2, which spans 34 to 54.
  EXPECT_TRUE(grille.MouseToCell(15, 40, col, row));
  EXPECT_EQ(QPoint(col, row), QPoint(1, 2));
  // x = 154 is the right edge of column 7, beyond the last cell, so no cell is found and both
  // outputs become -1.
  EXPECT_FALSE(grille.MouseToCell(154, 10, col, row));
  EXPECT_EQ(QPoint(col, row), QPoint(-1, -1));
}

TEST_F(Grille, AClickOnASquareIsRaisedOnRelease) {
  QTest::mousePress(&grille, Qt::LeftButton, {}, Centre(3, 4));
  EXPECT_EQ(clics, 0);
  EXPECT_EQ(QPoint(grille.Col(), grille.Row()), QPoint(3, 4));
  QTest::mouseRelease(&grille, Qt::LeftButton, {}, Centre(3, 4));
  EXPECT_EQ(cellules, QList<QPoint>{QPoint(3, 4)});
  QTest::mouseClick(&grille, Qt::LeftButton, {}, Centre(3, 4));  // the same cell again
  EXPECT_EQ(clics, 2);
}

TEST_F(Grille, TheCurrentCellFollowsADragOverSquaresOnly) {
  QTest::mousePress(&grille, Qt::LeftButton, {}, Centre(1, 1));
  QTest::mouseMove(&grille, Centre(5, 6));
  QTest::mouseMove(&grille, Centre(0, 6));  // a header: the cell stays on the last square
  QTest::mouseRelease(&grille, Qt::LeftButton, {}, Centre(0, 6));
  EXPECT_EQ(cellules, QList<QPoint>{QPoint(5, 6)});
}

TEST_F(Grille, HeadersOtherButtonsAndDoubleClicksRaiseNothing) {
  QTest::mouseClick(&grille, Qt::LeftButton, {}, Centre(0, 3));
  QTest::mouseClick(&grille, Qt::LeftButton, {}, Centre(3, 0));
  QTest::mouseClick(&grille, Qt::RightButton, {}, Centre(3, 3));
  EXPECT_EQ(clics, 0);
  QTest::mouseClick(&grille, Qt::LeftButton, {}, Centre(2, 2));
  QTest::mouseDClick(&grille, Qt::LeftButton, {}, Centre(2, 2));
  EXPECT_EQ(clics, 1) << "the first click of a double-click counts, the second press does not";
}

TEST_F(Grille, CellMovingKeysRaiseAClickWhenTheCellMoves) {
  grille.setFocus();
  grille.SetCurrent(1, 1);
  struct Cas {
    Qt::Key touche;
    Qt::KeyboardModifiers mod;
    QPoint apres;
  } cas[] = {
      {Qt::Key_Right, {}, {2, 1}},
      {Qt::Key_Down, {}, {2, 2}},
      {Qt::Key_End, {}, {7, 2}},
      {Qt::Key_Right, {}, {7, 2}},
      {Qt::Key_Home, {}, {1, 2}},
      {Qt::Key_Left, {}, {1, 2}},
      {Qt::Key_PageDown, {}, {1, 7}},
      {Qt::Key_End, Qt::ControlModifier, {7, 7}},
      {Qt::Key_Home, Qt::ControlModifier, {1, 1}},
      {Qt::Key_Up, {}, {1, 1}},
  };
  int attendus = 0;
  QPoint avant(1, 1);
  for (const Cas& c : cas) {
    QTest::keyClick(&grille, c.touche, c.mod);
    EXPECT_EQ(QPoint(grille.Col(), grille.Row()), c.apres);
    // A key that leaves the cell where it was raises no click. Examples are Right at column 7, and
    // Left or Up when column 1 or row 1 already borders the header.
    if (c.apres != avant) ++attendus;
    avant = c.apres;
    EXPECT_EQ(clics, attendus);
  }
}

TEST_F(Grille, EveryCellIsPaintedByTheHandler) {
  QList<QPoint> peintes;
  grille.OnDrawCell = [&](int col, int row, const TRect& rect) {
    peintes.append({col, row});
    grille.Canvas().Brush = {Qt::red, TBrushStyle::Solid};
    grille.Canvas().FillRect(rect);
  };
  grille.PaintAll();
  // The count is 64, not 49, because the header cells reach the handler as well as the squares.
  EXPECT_EQ(peintes.size(), 64);
  // Pixel (20, 20) lies inside cell (1, 1), which spans 14 to 34, so it shows the handler's red
  // fill.
  EXPECT_EQ(grille.Image().pixelColor(20, 20), QColor(Qt::red));
}
