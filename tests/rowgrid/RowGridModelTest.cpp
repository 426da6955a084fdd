// The row and column model of the grid, without any widget.
#include <gtest/gtest.h>

#include <vector>

#include "rowgrid/RowGridModel.h"

namespace {

// Collects the row block pointer at each index up to RowTotal, so the tests can compare row order
// by identity rather than by content; the list ends with the blank row's block.
std::vector<TRow> Blocks(const TRowGridModel& m) {
  std::vector<TRow> blocks;
  for (int32_t r = 0; r < m.RowTotal(); ++r) blocks.push_back(m.RowRef(r));
  return blocks;
}

}  // namespace

TEST(RowGridModel, startsWithOneBlankRowAndOneFullWidthColumn) {
  TRowGridModel m;
  EXPECT_EQ(m.RowTotal(), 1);
  EXPECT_EQ(m.ColCount(), 1);
  EXPECT_FLOAT_EQ(m.Column(0).Fraction, 1.0f);
  EXPECT_EQ(m.DataRow(), 0);
  EXPECT_EQ(m.DataRowRef(), m.RowRef(0));
  EXPECT_EQ(m.RowRef(0)->Flags, 0u);
  ASSERT_EQ(m.RowRef(0)->Cells.size(), 1u);
  EXPECT_TRUE(m.RowRef(0)->Cells[0].Text.isEmpty());
  EXPECT_EQ(m.RowRef(0)->Cells[0].Data, 0);
}

// The expected capacity is the row count, meaning data rows plus the blank row, rounded up to a
// whole thousand. For example, 999 data rows make 1000 rows and fit in 1000, while 1000 data rows
// make 1001 rows and need 2000. Likewise, 3499 data rows make 3500 rows and get 4000. Shrinking
// back to no data rows leaves the capacity where it was.
TEST(RowGridModel, capacityGrowsByWholeThousandsAndNeverShrinks) {
  struct Case {
    int32_t dataRows;
    int32_t capacity;
  };
  for (const Case c :
       {Case{0, 1000}, Case{998, 1000}, Case{999, 1000}, Case{1000, 2000}, Case{3499, 4000}}) {
    TRowGridModel m;
    m.ResizeRows(c.dataRows);
    EXPECT_EQ(m.RowCapacity(), c.capacity) << c.dataRows;
    m.ResizeRows(0);
    EXPECT_EQ(m.RowCapacity(), c.capacity) << c.dataRows;
  }
}

// The callback runs once per added row, for indices 1 to 4. During each call DataRowRef points at
// the new block while DataRow still reports 0. StoreCell therefore fills the new row, and row 0
// stays empty afterwards.
TEST(RowGridModel, growingReportsEveryNewBlockWithTheCursorOnIt) {
  TRowGridModel m;
  m.SetDataRow(0);
  std::vector<int32_t> reported;
  m.ResizeRows(4, [&](int32_t index) {
    reported.push_back(index);
    EXPECT_EQ(m.DataRowRef(), m.RowRef(index));
    EXPECT_EQ(m.DataRow(), 0);
    m.StoreCell(0, QString("new %1").arg(index));
  });
  EXPECT_EQ(reported, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(m.RowTotal(), 5);
  EXPECT_EQ(m.CellText(0, 0), "");
  for (int32_t r = 1; r <= 4; ++r) EXPECT_EQ(m.CellText(r, 0), QString("new %1").arg(r));
}

// With ten data rows the blank row's block sits at index 10. Shrinking to three keeps blocks 0 to
// 2 and moves that same blank block to index 3. The cursor, which stood on row 7, ends on index 3.
TEST(RowGridModel, shrinkingDropsDataRowsAndKeepsTheBlankRowBlock) {
  TRowGridModel m;
  m.ResizeRows(10);
  const std::vector<TRow> before = Blocks(m);
  m.SetDataRow(7);
  m.ResizeRows(3);
  EXPECT_EQ(m.RowTotal(), 4);
  EXPECT_EQ(Blocks(m), (std::vector<TRow>{before[0], before[1], before[2], before[10]}));
  // The cursor stood on a released row: it is put on a row that still exists.
  EXPECT_EQ(m.DataRow(), 3);
  EXPECT_EQ(m.DataRowRef(), m.RowRef(3));
}

// The model holds five blocks: four data rows plus the blank row. The moved block lands at `to`
// and the blocks in between shift one place towards `from`; index 4, the blank row's place, is a
// valid target. An equal pair, a negative `from` or a `to` of 5 leave the order as it was.
TEST(RowGridModel, moveRowShiftsTheReferencesInBetween) {
  struct Case {
    int32_t from, to;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      {1, 3, {0, 2, 3, 1, 4}}, {3, 1, {0, 3, 1, 2, 4}},  {0, 4, {1, 2, 3, 4, 0}},
      {2, 2, {0, 1, 2, 3, 4}}, {-1, 2, {0, 1, 2, 3, 4}}, {1, 5, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    TRowGridModel m;
    m.ResizeRows(4);
    const std::vector<TRow> before = Blocks(m);
    m.MoveRow(c.from, c.to);
    std::vector<TRow> expected;
    for (int i : c.order) expected.push_back(before[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Blocks(m), expected) << c.from << " -> " << c.to;
  }
}

// ClearLayoutDirty runs first, so the later LayoutDirty check shows that SetColCount itself set
// the flag. Growing from 2 to 4 columns halves the old shares (0.25 to 0.125, 0.75 to 0.375) and
// gives each new column 0.25, for a total of 1. Shrinking to one column keeps 0.125 without
// rescaling. Counts of 0 and -3 leave one column.
TEST(RowGridModel, setColCountResizesEveryRowAndRescalesShares) {
  TRowGridModel m;
  m.SetColCount(2);
  m.ResizeRows(2);
  for (int32_t r = 0; r < 3; ++r) {
    m.SetDataRow(r);
    m.StoreCell(0, "a");
    m.StoreCell(1, "b");
  }
  m.Columns()[0].Fraction = 0.25f;
  m.Columns()[1].Fraction = 0.75f;
  m.ClearLayoutDirty();

  m.SetColCount(4);
  EXPECT_TRUE(m.LayoutDirty());
  const std::vector<float> grown = {0.125f, 0.375f, 0.25f, 0.25f};
  for (int32_t c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.Column(c).Fraction, grown[c]);
  for (int32_t r = 0; r < 3; ++r) {
    ASSERT_EQ(m.RowRef(r)->Cells.size(), 4u);
    EXPECT_EQ(m.CellText(r, 1), "b");
    EXPECT_EQ(m.CellText(r, 3), "");
  }

  m.SetColCount(1);
  EXPECT_EQ(m.RowRef(2)->Cells.size(), 1u);
  EXPECT_FLOAT_EQ(m.Column(0).Fraction, 0.125f);
  m.SetColCount(0);
  m.SetColCount(-3);
  EXPECT_EQ(m.ColCount(), 1);
}

// Row 3 lies beyond the three rows (0 to 2), so neither of the two SetDataRow calls moves the
// cursor off row 1. StoreCell returns false for a column outside the row and for unchanged text;
// it returns true only when the text changes.
TEST(RowGridModel, cursorIgnoresRowsAndColumnsThatDoNotExist) {
  TRowGridModel m;
  m.ResizeRows(2);
  m.SetDataRow(1);
  m.StoreCell(0, "one");
  m.SetDataRow(-1);
  m.SetDataRow(3);
  EXPECT_EQ(m.DataRow(), 1);
  EXPECT_FALSE(m.StoreCell(-1, "x"));
  EXPECT_FALSE(m.StoreCell(1, "x"));
  EXPECT_EQ(m.GetCell(1), "");
  EXPECT_EQ(m.GetCell(0), "one");
  EXPECT_FALSE(m.StoreCell(0, "one"));
  EXPECT_TRUE(m.StoreCell(0, "two"));
}

// The first save and restore brings back row 2. The second save names block 8, which ResizeRows(1)
// releases, leaving only data row 0 and the blank row at 1. After the restore the cursor is on row
// 1.
TEST(RowGridModel, restoringACursorWhoseRowWasReleasedFallsBackToItsIndex) {
  TRowGridModel m;
  m.ResizeRows(9);
  m.SetDataRow(2);
  const TSavedDataRow kept = m.SaveDataRow();
  m.SetDataRow(6);
  m.RestoreDataRow(kept);
  EXPECT_EQ(m.DataRow(), 2);
  EXPECT_EQ(m.DataRowRef(), m.RowRef(2));

  m.SetDataRow(8);
  const TSavedDataRow lost = m.SaveDataRow();
  m.ResizeRows(1);
  m.RestoreDataRow(lost);
  EXPECT_EQ(m.DataRow(), 1);
  EXPECT_EQ(m.DataRowRef(), m.RowRef(1));
}
