// What the grid draws on its surface, and how it scrolls.
#include <QScrollBar>
#include <stdexcept>

#include "platform/Couleurs.h"
#include "tests/rowgrid/GridFixture.h"

namespace {

// A header cell starts at the previous column's Right, or at 0 for the first column. It is one
// default row height tall from the top of the client area.
TRect HeaderCell(const TRowGrid& g, int32_t col) {
  const int32_t left = col == 0 ? 0 : g.Column(col - 1).Right;
  return {left, 0, g.Column(col).Right, g.DefaultRowHeight()};
}

}  // namespace

// Fill makes three columns and six data rows, so the blank row is row 6. Ctrl-clicking marks row
// 4, and clicking cell (2, 1) after GoToRow(2) makes it the current cell. Even rows take the
// window colour and odd rows the Odd colour. The current row uses CurRow, except its current cell,
// which uses CurCell.
TEST_F(GridTest, cellsTakeTheCurrentMarkedOddOrEvenColour) {
  Fill(*grid, 3, 6);
  Click(*grid, CellCentre(*grid, 4, 0), Qt::ControlModifier);
  grid->GoToRow(2);
  Click(*grid, CellCentre(*grid, 2, 1));
  struct Case {
    int32_t row, col;
    QColor colour;
  };
  const std::vector<Case> cases = {
      {0, 0, Exact(Couleurs::clWindow())}, {1, 2, RowColours::Odd},
      {2, 1, RowColours::CurCell},         {2, 0, RowColours::CurRow},
      {2, 2, RowColours::CurRow},          {3, 0, RowColours::Odd},
      {4, 0, RowColours::Marked},          {6, 0, Exact(Couleurs::clWindow())},
  };
  for (const Case& c : cases) EXPECT_EQ(CellColour(*grid, c.row, c.col), c.colour) << c.row;

  // The current row's colours win over the mark, which shows again once the row is left.
  grid->GoToRow(4);
  EXPECT_EQ(CellColour(*grid, 4, 0), RowColours::CurRow);
  EXPECT_EQ(CellColour(*grid, 4, 1), RowColours::CurCell);
  grid->GoToRow(5);
  EXPECT_EQ(CellColour(*grid, 4, 1), RowColours::Marked);
}

// The pixel at Right - 2 already has the fill colour, so the vertical grid line is one pixel wide,
// at Right - 1. The horizontal line lies on Bottom itself. The client's last pixel column is a
// grid line too.
TEST_F(GridTest, gridLinesAreSilverAtTheRightAndBottomOfEveryCell) {
  Fill(*grid, 2, 2);
  const TRect cell = grid->CellRect(1, 0);
  EXPECT_EQ(Pixel(*grid, cell.Right - 1, cell.Top + 5), RowColours::Silver);
  EXPECT_EQ(Pixel(*grid, cell.Left + 5, cell.Bottom), RowColours::Silver);
  EXPECT_EQ(Pixel(*grid, grid->ClientWidth() - 1, cell.Top + 5), RowColours::Silver);
  EXPECT_EQ(Pixel(*grid, cell.Right - 2, cell.Top + 5), RowColours::Odd);
}

// After the grid drops to one data row, the former row 3's fill, its bottom grid line and the
// client's last pixel row all show the window colour again.
TEST_F(GridTest, theAreaBelowTheLastRowIsClearedWhenRowsGo) {
  Fill(*grid, 2, 5);
  const QPoint odd = FillPoint(*grid, 3, 1);
  const TRect line = grid->CellRect(3, 0);
  ASSERT_EQ(Pixel(*grid, odd.x(), odd.y()), RowColours::Odd);
  grid->SetRowCount(1);
  EXPECT_EQ(Pixel(*grid, odd.x(), odd.y()), Exact(Couleurs::clWindow()));
  EXPECT_EQ(Pixel(*grid, line.Left + 5, line.Bottom), Exact(Couleurs::clWindow()));
  EXPECT_EQ(Pixel(*grid, 5, grid->ClientHeight() - 1), Exact(Couleurs::clWindow()));
}

// The header takes the first 18 pixels, so data row r starts at 18 × (r + 1). Rows 0 to 6 end at
// 144, which gives seven visible rows; the remaining 6 pixels show part of row 7.
TEST_F(GridTest, sevenRowsFitInOneHundredAndFiftyPixelsAndTheEighthIsCutOff) {
  Fill(*grid, 1, 12);
  EXPECT_EQ(grid->ClientHeight(), 150);
  EXPECT_EQ(grid->VisibleRows(), 7);
  // Row 7 starts at 144 and is drawn as far as the client goes.
  EXPECT_EQ(Pixel(*grid, 1, 145), RowColours::Odd);
  EXPECT_EQ(Pixel(*grid, 1, 149), RowColours::Odd);
}

// The raised look shows as a highlight pixel at the top-left corner and the dark shadow on the
// right edge. Ink is searched inside a 2-pixel inset against the button face colour. The name
// begins about 2 pixels in, and about 12 pixels in once sorting is on.
TEST_F(GridTest, headerCellsAreRaisedWithTheNameTwoOrTwelvePixelsIn) {
  Fill(*grid, 2, 1);
  const TRect cell = HeaderCell(*grid, 1);
  EXPECT_EQ(Pixel(*grid, cell.Left, cell.Top), Exact(Couleurs::clBtnHighlight()));
  EXPECT_EQ(Pixel(*grid, cell.Right - 1, cell.Top + 5), Exact(Couleurs::cl3DDkShadow()));
  const TRect inside{cell.Left + 2, cell.Top + 2, cell.Right - 2, cell.Bottom - 2};
  // Glyphs may start a pixel after the pen.
  EXPECT_NEAR(Ink(*grid, inside, Exact(Couleurs::clBtnFace())).left() - cell.Left, 2, 1);
  grid->SetSortEnable(true);
  EXPECT_NEAR(Ink(*grid, inside, Exact(Couleurs::clBtnFace())).left() - cell.Left, 12, 1);
}

// dy = (18 - 7) / 2 = 5 centres a 7-pixel-high mark in the 18-pixel header. The ascending mark's
// dark edge starts at (10, 5), with the window colour left of it. The descending mark has its dark
// bottom at y = 11, with the window colour just above it at x = 3.
TEST_F(GridTest, theSortMarkPointsDownForAscendingAndUpForDescending) {
  Fill(*grid, 2, 1);
  grid->SetSortEnable(true);
  const int dy = (18 - 7) / 2;
  // Ascending: the dark edge runs from (10, dy); descending: along the bottom at dy + 6.
  EXPECT_EQ(Pixel(*grid, 10, dy), Exact(Couleurs::clBtnShadow()));
  EXPECT_EQ(Pixel(*grid, 9, dy), Exact(Couleurs::clWindow()));
  EXPECT_NE(Pixel(*grid, 5, dy + 6), Exact(Couleurs::clBtnShadow()));
  Click(*grid, At(*grid, 50, 5));  // the header of the last sort again: descending
  ASSERT_TRUE(grid->SortDescending());
  EXPECT_EQ(Pixel(*grid, 5, dy + 6), Exact(Couleurs::clBtnShadow()));
  EXPECT_EQ(Pixel(*grid, 3, dy + 5), Exact(Couleurs::clWindow()));
}

// Four columns give the first column a narrow share. The name's ink ends at least 3 pixels short
// of the cell's right edge but within 20 pixels of it, so text is drawn up to the edge without
// spilling into the next cell.
TEST_F(GridTest, aLongColumnNameStaysInsideItsHeaderCell) {
  grid->ColNames().Add("A column name that is far too long for its narrow share of the width");
  grid->ColNames().Add("B");
  grid->ColNames().Add("C");
  grid->ColNames().Add("D");
  const TRect cell = HeaderCell(*grid, 0);
  const QRect ink =
      Ink(*grid, {cell.Left + 2, 2, cell.Right - 2, cell.Bottom - 2}, Exact(Couleurs::clBtnFace()));
  EXPECT_LE(ink.right(), cell.Right - 3);
  EXPECT_GT(ink.right(), cell.Right - 20);
}

// The handler asserts that, for each cell, the cursor is on the row being painted and Text holds
// the stored cell. Blanking Text and reddening the brush for cell (1, 1) changes only the drawing.
// The ink search stops before the grid line at Right - 1. The stored text and the cursor, set to 0
// before PaintRow(1), are unchanged afterwards.
TEST_F(GridTest, formatHandlersChangeWhatIsShownNeverWhatIsStored) {
  Fill(*grid, 2, 3);
  grid->OnGetCellFormat = [](TRowGrid* sender, TDrawCellInfo& infos) {
    EXPECT_EQ(sender->DataRow(), infos.Row);
    EXPECT_EQ(sender->GetCell(infos.Col), infos.Text);
    if (infos.Row == 1 && infos.Col == 1) {
      infos.Text = "";
      infos.Brush.Color = Couleurs::clRed();
    }
  };
  grid->SetDataRow(0);
  grid->PaintRow(1);
  EXPECT_EQ(CellColour(*grid, 1, 1), Exact(Couleurs::clRed()));
  const TRect cell = grid->CellRect(1, 1);
  EXPECT_TRUE(
      Ink(*grid, {cell.Left, cell.Top, cell.Right - 1, cell.Bottom}, Exact(Couleurs::clRed()))
          .isEmpty());
  EXPECT_EQ(grid->CellText(1, 1), "r1c1");
  EXPECT_EQ(grid->DataRow(), 0);
}

// A 30-pixel row leaves vertical room for the text to move. The test reads HAlign 0, 1 and 2 as
// left, right and centre, each within a few pixels of the cell's edges or middle. It reads VAlign
// 0 as above and 1 as at or below the placement of 2. Each call replaces the handler and repaints
// only cell (1, 1).
TEST_F(GridTest, textIsPlacedByTheHandlersAlignments) {
  Fill(*grid, 2, 3);
  grid->SetDefaultRowHeight(30);
  const TRect cell = grid->CellRect(1, 1);
  const TRect area{cell.Left, cell.Top, cell.Right - 1, cell.Bottom};
  struct Case {
    uint8_t h, v;
  };
  auto inkFor = [&](Case c) {
    grid->OnGetCellFormat = [c](TRowGrid*, TDrawCellInfo& infos) {
      infos.HAlign = c.h;
      infos.VAlign = c.v;
    };
    grid->PaintCell(1, 1);
    return Ink(*grid, area, RowColours::Odd);
  };
  const QRect left = inkFor({0, 2}), right = inkFor({1, 2}), centre = inkFor({2, 2});
  EXPECT_LE(left.left() - area.Left, 3);
  EXPECT_LE(area.Right - 1 - right.right(), 4);
  EXPECT_LE(std::abs((centre.left() + centre.right()) / 2 - (area.Left + area.Right) / 2), 2);
  EXPECT_EQ(right.top(), left.top());

  const QRect top = inkFor({0, 0}), bottom = inkFor({0, 1});
  EXPECT_LT(top.top(), left.top());
  EXPECT_GE(bottom.top(), left.top());
  EXPECT_EQ(top.left(), left.left());
}

// The exception leaves PaintRow, yet both the cursor's index and its block are back on row 2.
TEST_F(GridTest, aThrowingFormatHandlerLeavesTheCursorRestored) {
  Fill(*grid, 1, 3);
  grid->SetDataRow(2);
  grid->OnGetCellFormat = [](TRowGrid*, TDrawCellInfo&) { throw std::runtime_error("format"); };
  EXPECT_THROW(grid->PaintRow(0), std::runtime_error);
  EXPECT_EQ(grid->DataRow(), 2);
  EXPECT_EQ(grid->DataRowRef(), grid->RowRef(2));
}

// The focus rectangle is drawn by inverting pixels: the expected colour is the bitwise NOT of
// CurCell's RGB with the alpha byte forced to 0xFF. Without focus the corner pixel returns to
// CurCell.
TEST_F(GridTest, focusRectangleComesAndGoesWithTheFocusWhileTheColourStays) {
  Fill(*grid, 2, 3);
  const TRect cell = grid->CellRect(0, 0);
  const QColor inverted(~RowColours::CurCell.rgb() | 0xFF000000u);
  Focus(*grid);
  EXPECT_EQ(Pixel(*grid, cell.Left, cell.Top), inverted);
  grid->clearFocus();
  EXPECT_EQ(Pixel(*grid, cell.Left, cell.Top), RowColours::CurCell);
  EXPECT_EQ(CellColour(*grid, 0, 0), RowColours::CurCell);
}

// The frame takes 2 pixels per side for a single 3D border, 1 without 3D and 0 with no border. The
// client width, the backing image's width and the last column's right edge all follow it.
TEST_F(GridTest, borderStyleDecidesTheFrameAroundTheClientArea) {
  struct Case {
    TBorderStyle style;
    bool ctl3d;
    int frame;
  };
  for (const Case c :
       {Case{TBorderStyle::bsSingle, true, 2}, Case{TBorderStyle::bsSingle, false, 1},
        Case{TBorderStyle::bsNone, true, 0}}) {
    grid->SetBorderStyle(c.style);
    grid->SetCtl3D(c.ctl3d);
    EXPECT_EQ(grid->ClientWidth(), grid->width() - 2 * c.frame) << c.frame;
    EXPECT_EQ(grid->Image().width(), grid->ClientWidth());
    EXPECT_EQ(grid->Column(0).Right, grid->ClientWidth());
  }
}

// With 25-pixel rows the header ends at 25, and row 1 starts at 50. (150 - 25) / 25 gives 5
// visible rows. A height of 0 is stored as 1.
TEST_F(GridTest, rowHeightChangesTheRowsThatFit) {
  Fill(*grid, 1, 12);
  grid->SetDefaultRowHeight(25);
  EXPECT_EQ(grid->VisibleRows(), 5);
  EXPECT_EQ(grid->CellRect(1, 0).Top, 50);
  EXPECT_EQ(CellColour(*grid, 1, 0), RowColours::Odd);
  grid->SetDefaultRowHeight(0);
  EXPECT_EQ(grid->DefaultRowHeight(), 1);
}

// Without painting, the grid keeps the default height of 18 when it gets a parent. After Paint
// with a 30-pixel font, setParent sets the height to the canvas's TextHeight of "Hy" plus 4.
TEST_F(GridTest, gettingAParentRaisesTheRowHeightForTheFontLastDrawn) {
  QWidget parent;
  auto small = std::make_unique<TRowGrid>();
  small->setParent(&parent);
  EXPECT_EQ(small->DefaultRowHeight(), 18);

  auto large = std::make_unique<TRowGrid>();
  QFont font("MS Sans Serif");
  font.setPixelSize(30);
  large->setFont(font);
  large->Paint();
  large->setParent(&parent);
  EXPECT_EQ(large->DefaultRowHeight(), large->Canvas().TextHeight("Hy") + 4);
  EXPECT_GT(large->DefaultRowHeight(), 30);
}

// Scrolling.

TEST_F(GridTest, firstShownRowStaysWithinTheRows) {
  Fill(*grid, 1, 20);  // 21 rows, 7 shown: the first shown row goes up to 14
  // The first shown row is clamped to the range 0 to RowTotal - VisibleRows, which is 21 - 7 = 14.
  // The scroll bar's value follows it.
  const std::vector<std::pair<int32_t, int32_t>> cases = {{100, 14}, {-5, 0}, {3, 3}, {14, 14}};
  for (auto [asked, top] : cases) {
    grid->SetTopRow(asked);
    EXPECT_EQ(grid->TopRow(), top) << asked;
    EXPECT_EQ(grid->ScrollBar()->value(), top) << asked;
  }
  auto few = MakeGrid();
  Fill(*few, 1, 3);
  few->SetTopRow(2);
  // Four rows all fit, so the only allowed first row is 0.
  EXPECT_EQ(few->TopRow(), 0);
}

// Each case starts with the first shown row at 5. A line step moves one row, a page step moves
// seven (clamped at 0 for PageUp, reaching 12 for PageDown), and a thumb position is clamped to
// 14. EndScroll and an unknown code leave the first row at 5. The colour check shows the screen
// was redrawn from the new first row.
TEST_F(GridTest, everyScrollCodeMovesTheFirstShownRow) {
  Fill(*grid, 1, 20);
  struct Case {
    TScrollCode code;
    int32_t pos, top;
  };
  const std::vector<Case> cases = {
      {TScrollCode::LineUp, 0, 4},     {TScrollCode::LineDown, 0, 6},
      {TScrollCode::PageUp, 0, 0},     {TScrollCode::PageDown, 0, 12},
      {TScrollCode::ThumbTrack, 9, 9}, {TScrollCode::ThumbPosition, 100, 14},
      {TScrollCode::Top, 0, 0},        {TScrollCode::Bottom, 0, 14},
      {TScrollCode::EndScroll, 0, 5},  {static_cast<TScrollCode>(99), 0, 5},
  };
  for (const Case& c : cases) {
    grid->SetTopRow(5);
    grid->VScroll(c.code, c.pos);
    EXPECT_EQ(grid->TopRow(), c.top) << static_cast<int>(c.code);
    // The first row under the header shows the row that is now first (row 0 is current).
    const QColor first = c.top == 0  ? RowColours::CurCell
                         : c.top % 2 ? RowColours::Odd
                                     : Exact(Couleurs::clWindow());
    EXPECT_EQ(CellColour(*grid, c.top, 0), first) << static_cast<int>(c.code);
  }
}

TEST_F(GridTest, scrollingToTheBottomShowsTheBlankRowLast) {
  Fill(*grid, 1, 20);
  grid->VScroll(TScrollCode::Bottom);
  // With the first row at 14, rows 14 to 20 are shown, and the last of them is the blank row.
  EXPECT_EQ(grid->TopRow() + grid->VisibleRows() - 1, grid->RowTotal() - 1);
  const TRect blank = grid->CellRect(20, 0);
  EXPECT_EQ(blank.Bottom, grid->ClientHeight() - 7);  // 150 = 8 x 18 + 6
}

// Each scroll bar action reaches the grid: single steps move one row, page steps move seven and
// the ends go to 0 or 14. The bar's value tracks TopRow. setSliderPosition stands for a drag.
TEST_F(GridTest, scrollBarActionsReachTheGridAsScrollCodes) {
  Fill(*grid, 1, 20);
  QScrollBar* bar = grid->ScrollBar();
  struct Case {
    QAbstractSlider::SliderAction action;
    int32_t top;
  };
  const std::vector<Case> cases = {
      {QAbstractSlider::SliderSingleStepAdd, 6}, {QAbstractSlider::SliderSingleStepSub, 4},
      {QAbstractSlider::SliderPageStepAdd, 12},  {QAbstractSlider::SliderPageStepSub, 0},
      {QAbstractSlider::SliderToMaximum, 14},    {QAbstractSlider::SliderToMinimum, 0},
  };
  for (const Case& c : cases) {
    grid->SetTopRow(5);
    bar->triggerAction(c.action);
    EXPECT_EQ(grid->TopRow(), c.top) << c.action;
    EXPECT_EQ(bar->value(), c.top) << c.action;
  }
  bar->setSliderPosition(11);  // what dragging the thumb does
  EXPECT_EQ(grid->TopRow(), 11);
}

// Three data rows plus the blank row fit, so the bar stays hidden and the client is the full 400
// pixels. With eight rows and seven fitting, the bar's maximum is 8 - 7 = 1 and its page step is
// 7. The client, the last column's edge and the image all lose the bar's width, and get it back
// once the rows fit again.
TEST_F(GridTest, scrollBarShowsOnlyWhenRowsDoNotFitAndTakesItsWidthFromTheClient) {
  Fill(*grid, 2, 3);
  EXPECT_TRUE(grid->ScrollBar()->isHidden());
  EXPECT_EQ(grid->ClientWidth(), 400);
  grid->SetRowCount(7);  // 8 rows, 7 fit
  QScrollBar* bar = grid->ScrollBar();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->maximum(), 1);
  EXPECT_EQ(bar->pageStep(), 7);
  EXPECT_EQ(grid->ClientWidth(), 400 - bar->width());
  EXPECT_EQ(grid->Column(1).Right, grid->ClientWidth());
  EXPECT_EQ(grid->Image().width(), grid->ClientWidth());
  grid->SetRowCount(6);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(grid->Column(1).Right, 400);
}
