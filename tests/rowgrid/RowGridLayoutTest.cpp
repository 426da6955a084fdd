// Column layout, hit testing, scrolling and border dragging, as plain arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "rowgrid/RowGridLayout.h"

namespace {

// Columns with only Fraction set, for tests of LayoutColumns.
std::vector<TColumn> WithFractions(const std::vector<float>& fractions) {
  std::vector<TColumn> cols(fractions.size());
  for (std::size_t i = 0; i < fractions.size(); ++i) cols[i].Fraction = fractions[i];
  return cols;
}

// Columns with only Right set, for the functions that read edges.
std::vector<TColumn> WithRights(const std::vector<int32_t>& rights) {
  std::vector<TColumn> cols(rights.size());
  for (std::size_t i = 0; i < rights.size(); ++i) cols[i].Right = rights[i];
  return cols;
}

// They sum to 67 + 10 × 65 = 717 pixels, the width the first test lays them out at.
const std::vector<int32_t> TournamentWidths = {67, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65};

}  // namespace

TEST(RowGridLayout, tournamentWidthsComeBackExactlyAndTheLastEdgeIsTheClientWidth) {
  // Fractions taken from the widths and laid out again at their own total, 717, must give each
  // width back; at any other width, 0 included, the last edge still lands on the width.
  auto cols = WithFractions(FractionsFromWidths(TournamentWidths));
  LayoutColumns(cols, 717);
  EXPECT_EQ(WidthsOfColumns(cols), TournamentWidths);
  for (int32_t width : {700, 701, 500, 1000, 11, 0}) {
    LayoutColumns(cols, width);
    EXPECT_EQ(cols.back().Right, width) << width;
  }
}

TEST(RowGridLayout, roundsHalvesToEvenAndGivesTheRestToTheFirstWidestColumn) {
  struct Case {
    std::vector<float> fractions;
    int32_t width;
    std::vector<int32_t> rights;
  };
  // For 0.25, 0.25, 0.5 at 10 pixels the shares 2.5, 2.5 and 5 round to 2, 2 and 5; the missing
  // pixel goes to the widest, column 2, so the edges are 2, 4 and 10.
  const std::vector<Case> cases = {
      {{0.25f, 0.25f, 0.5f}, 10, {2, 4, 10}},    // 2.5 and 2.5 round down to 2
      {{0.5f, 0.25f, 0.25f}, 10, {6, 8, 10}},    // the widest is first: all edges move
      {{0.3f, 0.3f, 0.4f}, 10, {3, 6, 10}},      // nothing missing
      {{0.2f, 0.2f}, 100, {80, 100}},            // shares short of 1
      {{0.5f, 0.5f, 0.5f}, 100, {0, 50, 100}},   // shares beyond 1
      {{0.125f, 0.375f, 0.5f}, 12, {2, 6, 12}},  // 1.5 rounds up to 2, 4.5 down to 4
  };
  for (const Case& c : cases) {
    auto cols = WithFractions(c.fractions);
    LayoutColumns(cols, c.width);
    std::vector<int32_t> rights;
    for (const TColumn& col : cols) rights.push_back(col.Right);
    EXPECT_EQ(rights, c.rights) << c.width;
  }
}

TEST(RowGridLayout, storedWidthsGiveProportionsWithATenPixelMinimumAfterTheFirst) {
  // The second column's 3 is raised to 10, the first is not, so the total is 3 + 10 + 30 = 43.
  const auto f = FractionsFromWidths({3, 3, 30});
  EXPECT_FLOAT_EQ(f[0], 3.0f / 43);
  EXPECT_FLOAT_EQ(f[1], 10.0f / 43);
  EXPECT_FLOAT_EQ(f[2], 30.0f / 43);
  EXPECT_EQ(FractionsFromWidths({0}), std::vector<float>{1.0f});
  // A negative width counts as nothing.
  EXPECT_EQ(FractionsFromWidths({-40, 10}), (std::vector<float>{0.0f, 1.0f}));
  // Both widths count as nothing, yet the second is raised to the 10-pixel minimum, so it takes
  // the whole.
  EXPECT_EQ(FractionsFromWidths({-40, -10}), (std::vector<float>{0.0f, 1.0f}));
}

TEST(RowGridLayout, noColumnIsEverNarrowerThanNothingAndTheLastEdgeIsTheClientWidth) {
  struct Case {
    std::vector<int32_t> stored;
    int32_t width;
    std::vector<int32_t> widths;
  };
  // Widths near the int32 limits must not overflow: two columns of 2147483647 at that client width
  // split it into 1073741823 and 1073741824.
  const std::vector<Case> cases = {
      {{-5, 10}, 400, {0, 400}},
      {{-2147483600, 2147483647}, 400, {0, 400}},
      {{2147483647, 2147483647}, 2147483647, {1073741823, 1073741824}},
      // Five shares of 0.6 pixels each round up to one: two pixels too many, more than the
      // widest column has, so the next widest gives up the rest.
      {{10, 10, 10, 10, 10}, 3, {0, 0, 1, 1, 1}},
      {{67, 65}, -20, {0, 0}},  // a client area with no width at all
  };
  for (const Case& c : cases) {
    auto cols = WithFractions(FractionsFromWidths(c.stored));
    LayoutColumns(cols, c.width);
    EXPECT_EQ(WidthsOfColumns(cols), c.widths) << c.width;
  }
  // Shares far beyond 1, as a border dragged over a column of one pixel can leave them.
  auto cols = WithFractions({1e9f, 0.5f, 3e38f});
  LayoutColumns(cols, 2147483647);
  // Every width stays at zero or more, and the last edge is still the client width.
  for (int32_t width : WidthsOfColumns(cols)) EXPECT_GE(width, 0);
  EXPECT_EQ(cols.back().Right, 2147483647);
}

TEST(RowGridLayout, columnAtMapsEdgesAndGivesTheCountBeyondTheLastEdge) {
  const auto cols = WithRights({50, 100, 150});
  const std::vector<std::pair<int32_t, int32_t>> cases = {{-20, 0}, {0, 0},   {49, 0}, {50, 1},
                                                          {149, 2}, {150, 3}, {400, 3}};
  // An edge belongs to the column on its right, so x 50 is column 1; below 0 gives column 0, and
  // from the last edge on the result is the column count, 3. ColumnLeft is the right edge of the
  // column before, 0 for the first.
  for (auto [x, col] : cases) EXPECT_EQ(ColumnAt(cols, x), col) << x;
  EXPECT_EQ(ColumnLeft(cols, 0), 0);
  EXPECT_EQ(ColumnLeft(cols, 2), 100);
}

TEST(RowGridLayout, rowAtCountsFromTheFirstShownRowBelowTheHeader) {
  // With rows 18 pixels high and row 4 first shown, y below 18 is the header, -1; y 18 to 35 is
  // row 4 and 36 starts row 5.
  EXPECT_EQ(RowAt(-5, 18, 4), -1);
  EXPECT_EQ(RowAt(17, 18, 4), -1);
  EXPECT_EQ(RowAt(18, 18, 4), 4);
  EXPECT_EQ(RowAt(35, 18, 4), 4);
  EXPECT_EQ(RowAt(36, 18, 4), 5);
}

TEST(RowGridLayout, visibleRowsAreTheWholeRowsBelowTheHeader) {
  // Whole rows in the height, less one for the header: 150 / 18 holds 8, so 7; 144 is exactly 8,
  // so 7; 143 holds only 7, so 6.
  EXPECT_EQ(VisibleRowsFor(150, 18), 7);
  EXPECT_EQ(VisibleRowsFor(144, 18), 7);
  EXPECT_EQ(VisibleRowsFor(143, 18), 6);
  EXPECT_EQ(VisibleRowsFor(10, 18), 0);
}

TEST(RowGridLayout, everyScrollCodeAsksForItsFirstRow) {
  struct Case {
    TScrollCode code;
    std::optional<int32_t> top;
  };
  // First row 5, 7 rows visible, 40 rows, thumb at 12.
  const std::vector<Case> cases = {
      {TScrollCode::LineUp, 4},
      {TScrollCode::LineDown, 6},
      {TScrollCode::PageUp, -2},
      {TScrollCode::PageDown, 12},
      {TScrollCode::ThumbPosition, 12},
      {TScrollCode::ThumbTrack, 12},
      {TScrollCode::Top, 0},
      {TScrollCode::Bottom, 33},
      {TScrollCode::EndScroll, {}},
      {static_cast<TScrollCode>(42), 5},
  };
  // Line codes move one row and page codes seven, PageUp giving -2 unclamped; thumb codes take the
  // thumb, 12; Bottom is 40 − 7 = 33; EndScroll asks for no move, and an unknown code keeps the
  // first row, 5.
  for (const Case& c : cases) {
    EXPECT_EQ(ScrollTarget(c.code, 12, 5, 7, 40), c.top) << static_cast<int>(c.code);
  }
}

TEST(RowGridLayout, firstRowStaysWithinTheRowsThatCanFillThePage) {
  // The highest first row is rows minus visible rows, 21 − 7 = 14; with fewer rows than fit, 4
  // against 7, only 0.
  EXPECT_EQ(ClampTopRow(50, 21, 7), 14);
  EXPECT_EQ(ClampTopRow(-3, 21, 7), 0);
  EXPECT_EQ(ClampTopRow(3, 21, 7), 3);
  EXPECT_EQ(ClampTopRow(5, 4, 7), 0);
}

TEST(RowGridLayout, bordersAreGrabbedJustAroundInnerEdges) {
  const auto cols = WithRights({50, 100, 150});
  const std::vector<std::pair<int32_t, std::optional<int32_t>>> cases = {
      {46, {}}, {47, 0}, {51, 0}, {52, {}}, {97, 1}, {148, {}}};
  // An inner edge at Right is grabbed from Right − 3 to Right + 1, 47 to 51 for the edge at 50;
  // the last edge, 150, is not grabbed.
  for (auto [x, border] : cases) EXPECT_EQ(BorderAt(cols, x), border) << x;
}

TEST(RowGridLayout, aDraggedBorderKeepsBothColumnsFourteenPixelsButTheFirstTwo) {
  struct Case {
    std::vector<int32_t> rights;
    int32_t col, x, clamped;
  };
  const std::vector<Case> cases = {
      {{50, 100, 150}, 0, -20, 2}, {{50, 100, 150}, 0, 30, 30},
      {{50, 100, 150}, 1, 0, 64},  {{50, 100, 150}, 1, 200, 136},
      {{50, 100, 150}, 0, 99, 86}, {{10, 20, 30}, 1, 15, 16},  // the right limit wins
  };
  // Each column keeps 14 pixels except the first, which keeps 2: column 1's border lies between 50
  // + 14 = 64 and 150 − 14 = 136. For edges 10, 20, 30 the limits cross, 24 against 16, and the
  // right one wins.
  for (const Case& c : cases) {
    EXPECT_EQ(ClampSizingX(WithRights(c.rights), c.col, c.x), c.clamped) << c.col << " " << c.x;
  }
}

TEST(RowGridLayout, borderDragMovesPixelsFromOneColumnToItsNeighbour) {
  auto cols = WithFractions({0.25f, 0.25f, 0.25f, 0.25f});
  LayoutColumns(cols, 400);
  // Moving column 1's border from 200 to 230 takes 30 pixels from column 2 and gives them to
  // column 1; the outer columns keep 100.
  ApplyBorderDrag(cols, 1, 230, 400);
  LayoutColumns(cols, 400);
  EXPECT_EQ(WidthsOfColumns(cols), (std::vector<int32_t>{100, 130, 70, 100}));

  auto narrow = WithRights({0, 0, 100});
  narrow[2].Fraction = 1.0f;
  // Columns of zero width must still leave finite fractions after a drag.
  ApplyBorderDrag(narrow, 0, 10, 100);
  EXPECT_TRUE(std::isfinite(narrow[0].Fraction));
  EXPECT_TRUE(std::isfinite(narrow[1].Fraction));
}
