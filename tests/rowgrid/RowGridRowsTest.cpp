// Inserting and deleting data rows, from the keys and directly.
#include <QScrollBar>
#include <memory>

#include "tests/rowgrid/GridFixture.h"

namespace {

// The fixture fills two columns and five data rows (0 to 4), with the blank row at 5. Every
// handler appends to events, and the cursor is left on row 1.
class RowsTest : public GridTest {
 protected:
  std::vector<std::string> events;
  bool keep = false;  // OnDeleteRowQuery's answer is "keep the row"

  void SetUp() override {
    GridTest::SetUp();
    Fill(*grid, 2, 5);
    Focus(*grid);
    // Each handler built here records its label followed by the row index it was called with.
    auto log = [this](const char* what) {
      return [this, what](TRowGrid*, int32_t i) { events.push_back(what + std::to_string(i)); };
    };
    grid->OnInitNewRow = log("init ");
    grid->OnInsertRow = log("insert ");
    grid->OnRowChange = log("row ");
    // The delete handler reads the row's first cell by index. It asserts that the cursor is still
    // on row 1, so the grid does not move the cursor while reporting a deletion.
    grid->OnDeleteRow = [this](TRowGrid* sender, int32_t i) {
      events.push_back("delete " + std::to_string(i) + " " + sender->CellText(i, 0).toStdString());
      EXPECT_EQ(sender->DataRow(), 1);
    };
    grid->OnDeleteRowQuery = [this](TRowGrid*, int32_t r) {
      events.push_back("query " + std::to_string(r));
      return !keep;
    };
    grid->OnChange = [this](TRowGrid*) { events.push_back("change"); };
    grid->SetDataRow(1);
  }

  std::vector<TRow> Blocks() const {
    std::vector<TRow> blocks;
    for (int32_t r = 0; r < grid->RowTotal(); ++r) blocks.push_back(grid->RowRef(r));
    return blocks;
  }
};

}  // namespace

TEST_F(RowsTest, insertPutsAnEmptyRowBeforeTheOneAtItsPositionAndKeepsTheCurrentIndex) {
  struct Case {
    int32_t current, at;
    bool byKey;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      // The new block is made at the end, then moved to its place.
      {5, 5, true, {"init 6", "insert 5", "row 6", "change"}},
      {2, 2, true, {"init 6", "insert 2", "row 3", "change"}},
      {1, 3, false, {"init 6", "insert 3", "change"}},
      {4, 0, false, {"init 6", "insert 0", "row 5", "change"}},
  };
  for (const Case& c : cases) {
    // Setup is rerun so each case starts from the same five filled rows with fresh handlers.
    SetUp();
    grid->GoToRow(c.current);
    events.clear();
    std::vector<TRow> before = Blocks();
    if (c.byKey) {
      Key(*grid, Qt::Key_Insert);
    } else {
      grid->InsertRow(c.at);
    }
    EXPECT_EQ(events, c.events) << c.at;
    EXPECT_EQ(grid->Row(), c.current) << c.at;
    EXPECT_TRUE(grid->IsRowEmpty(c.at)) << c.at;
    EXPECT_FALSE(ShowsText(*grid, c.at, 0)) << c.at;
    // The expected order is the old blocks with the new block spliced in at c.at.
    before.insert(before.begin() + c.at, grid->RowRef(c.at));
    EXPECT_EQ(Blocks(), before) << c.at;
    // The row after the inserted one still shows text, so the row that was at c.at moved down. At
    // 5 the next row is the blank row.
    if (c.at < 5) {
      EXPECT_TRUE(ShowsText(*grid, c.at + 1, 0)) << c.at;
    }
  }
}

TEST_F(RowsTest, aGivenBlockTakesTheNewRowsPlaceAndTheLastRowStaysBlank) {
  // The given block keeps its flags and Data and is widened to the grid's two columns.
  grid->InsertRowData(2, std::make_unique<TRowBlock>(TRowBlock{4, {{"x", 1}}}));
  EXPECT_EQ(grid->CellText(2, 0), "x");
  EXPECT_EQ(grid->RowRef(2)->Flags, 4u);
  ASSERT_EQ(grid->RowRef(2)->Cells.size(), 2u);  // made to the grid's columns
  EXPECT_EQ(grid->RowRef(2)->Cells[0].Data, 1);

  // Beyond the blank row counts as the blank row's own place.
  grid->InsertRowData(99, std::make_unique<TRowBlock>(TRowBlock{0, {{"y", 0}, {"z", 0}}}));
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->CellText(6, 1), "z");
  EXPECT_TRUE(grid->IsRowEmpty(7));
}

// Ctrl+Y and the Delete key remove the current row, and DeleteRow removes the given one. The query
// comes only for a row with text: the emptied row is deleted even though keep is set. A keep
// answer stops everything after the query, and the blank row raises no events. Deleting a row
// above the current one lowers the current index by one.
TEST_F(RowsTest, deleteRemovesADataRowAskingOnlyForOneThatIsNotEmpty) {
  struct Case {
    const char* name;
    int32_t current, row;
    bool empty, keep;
    Qt::Key key;
    std::vector<std::string> events;
    int32_t rowAfter;
  };
  const std::vector<Case> cases = {
      {"current row", 2, 2, false, false, Qt::Key_Y, {"query 2", "delete 2 r2c0", "change"}, 2},
      {"last data row", 4, 4, false, false, Qt::Key_Y, {"query 4", "delete 4 r4c0", "change"}, 4},
      {"above the current",
       3,
       1,
       false,
       false,
       Qt::Key_unknown,
       {"query 1", "delete 1 r1c0", "change"},
       2},
      {"below the current",
       1,
       3,
       false,
       false,
       Qt::Key_unknown,
       {"query 3", "delete 3 r3c0", "change"},
       1},
      {"kept", 2, 2, false, true, Qt::Key_Y, {"query 2"}, 2},
      {"empty", 2, 2, true, true, Qt::Key_Delete, {"delete 2 ", "change"}, 2},
      {"blank row", 5, 5, true, false, Qt::Key_Y, {}, 5},
  };
  for (const Case& c : cases) {
    SetUp();
    keep = c.keep;
    if (c.empty) {
      // Both cells are emptied through the cursor, which then goes back to row 1, because the
      // delete handler asserts DataRow() == 1.
      grid->SetDataRow(c.row);
      grid->SetCell(0, "");
      grid->SetCell(1, "");
      grid->SetDataRow(1);
    }
    grid->GoToRow(c.current);
    const TRow currentBlock = grid->RowRef(c.current);
    std::vector<TRow> before = Blocks();
    events.clear();
    if (c.key == Qt::Key_Y) {
      Key(*grid, Qt::Key_Y, Qt::ControlModifier);
    } else if (c.key == Qt::Key_Delete) {
      Key(*grid, Qt::Key_Delete);
    } else {
      grid->DeleteRow(c.row);
    }
    EXPECT_EQ(events, c.events) << c.name;
    EXPECT_EQ(grid->Row(), c.rowAfter) << c.name;
    // A "change" event marks the cases where a row was actually removed.
    const bool deleted = std::find(events.begin(), events.end(), "change") != events.end();
    if (deleted) before.erase(before.begin() + c.row);
    EXPECT_EQ(Blocks(), before) << c.name;
    // A row above the current one leaves the same row current; the current row's own
    // deletion makes the next one current.
    if (c.row < c.current) {
      EXPECT_EQ(grid->RowRef(grid->Row()), currentBlock) << c.name;
    }
    // The current row's highlight is redrawn on whatever row is current after the operation.
    EXPECT_EQ(CellColour(*grid, grid->Row(), 1), RowColours::CurRow) << c.name;
    if (deleted) {
      // After a deletion only data rows 0 to 3 remain, so row 4 is the blank row and shows no
      // text.
      EXPECT_FALSE(ShowsText(*grid, 4, 0)) << c.name;
    }
  }
}

// Five data rows plus the blank row fit in seven visible rows. Three inserts make nine, which
// brings the bar with maximum RowTotal - VisibleRows, and three deletions hide it again.
TEST_F(RowsTest, insertedRowsBringTheScrollBarWhenTheyNoLongerFit) {
  EXPECT_TRUE(grid->ScrollBar()->isHidden());
  for (int i = 0; i < 3; ++i) grid->InsertRow(0);
  EXPECT_FALSE(grid->ScrollBar()->isHidden());
  EXPECT_EQ(grid->ScrollBar()->maximum(), grid->RowTotal() - grid->VisibleRows());
  for (int i = 0; i < 3; ++i) grid->DeleteRow(0);
  EXPECT_TRUE(grid->ScrollBar()->isHidden());
}
