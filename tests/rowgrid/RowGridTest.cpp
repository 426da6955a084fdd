// Rows, cells and change notification of the grid as a widget.
#include <stdexcept>

#include "tests/rowgrid/GridFixture.h"

TEST_F(GridTest, newGridHasOneBlankRowOneUnnamedColumnAndTheUsualSize) {
  // A new grid has no data rows but one blank row, and one column though no names exist.
  const TRowGrid fresh;
  EXPECT_EQ(fresh.RowCount(), 0);
  EXPECT_EQ(fresh.RowTotal(), 1);
  EXPECT_EQ(fresh.ColCount(), 1);
  EXPECT_EQ(fresh.ColNames().Count(), 0);
  EXPECT_EQ(fresh.Row(), 0);
  EXPECT_EQ(fresh.Col(), 0);
  EXPECT_EQ(fresh.DefaultRowHeight(), 18);
  EXPECT_EQ(fresh.BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_EQ(fresh.size(), QSize(320, 120));
  EXPECT_FALSE(fresh.ReadOnly());
  EXPECT_FALSE(fresh.SortEnable());
  EXPECT_FALSE(fresh.Editing());
}

TEST_F(GridTest, growingRaisesInitNewRowOnceForEveryNewBlockWhichItMayFill) {
  std::vector<int32_t> created;
  int changes = 0;
  grid->OnInitNewRow = [&](TRowGrid* sender, int32_t index) {
    EXPECT_EQ(sender, grid.get());
    created.push_back(index);
    sender->SetCell(0, QString("init %1").arg(index));
  };
  grid->OnChange = [&](TRowGrid*) { ++changes; };
  grid->SetRowCount(4);
  // The handler runs for 1 to 4 but not 0: row 0 was already the blank row, and row 4 is the new
  // one. The whole call raises one change.
  EXPECT_EQ(created, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(grid->CellText(0, 0), "");
  EXPECT_EQ(grid->CellText(3, 0), "init 3");
  // The new blank row was filled by the handler, yet it was not the current row.
  EXPECT_EQ(grid->CellText(4, 0), "init 4");
  EXPECT_EQ(grid->RowCount(), 4);
}

TEST_F(GridTest, shrinkingReleasesTheDroppedRowsAndPullsTheCurrentRowAndTheScrollBack) {
  struct Case {
    int32_t rows, current, top, kept, row, topAfter;
  };
  // Seven rows are shown; in the second case the scroll bar stays.
  for (const Case c : {Case{10, 7, 4, 3, 3, 0}, Case{30, 25, 20, 12, 12, 6}}) {
    auto g = MakeGrid();
    Fill(*g, 2, c.rows);
    const TRow blank = g->RowRef(c.rows);
    const TRow kept = g->RowRef(c.kept - 1);
    g->GoToRow(c.current);
    g->SetTopRow(c.top);
    g->SetRowCount(c.kept);
    EXPECT_EQ(g->RowTotal(), c.kept + 1);
    EXPECT_EQ(g->RowRef(c.kept), blank);
    EXPECT_EQ(g->RowRef(c.kept - 1), kept);
    EXPECT_EQ(g->Row(), c.row);
    EXPECT_EQ(g->TopRow(), c.topAfter);
    EXPECT_EQ(g->CellText(c.kept - 1, 1), QString("r%1c1").arg(c.kept - 1));
  }
}

TEST_F(GridTest, rowCountZeroLeavesTheBlankRowAloneAndNegativeCountsAsZero) {
  Fill(*grid, 1, 5);
  const TRow blank = grid->RowRef(5);
  grid->GoToRow(4);
  grid->SetRowCount(0);
  // Zero keeps the same blank row object as the only row, and the current row falls to 0.
  EXPECT_EQ(grid->RowTotal(), 1);
  EXPECT_EQ(grid->RowRef(0), blank);
  EXPECT_EQ(grid->Row(), 0);
  grid->SetRowCount(3);
  grid->SetRowCount(-5);
  EXPECT_EQ(grid->RowCount(), 0);
}

TEST_F(GridTest, setCellRepaintsOnlyAChangedCell) {
  Fill(*grid, 3, 2);
  int drawn = 0;
  grid->OnGetCellFormat = [&](TRowGrid*, TDrawCellInfo&) { ++drawn; };
  grid->SetDataRow(1);
  grid->SetCell(2, "r1c2");
  // Writing the text a cell already holds draws nothing; a real change draws once.
  EXPECT_EQ(drawn, 0);
  grid->SetCell(2, "other");
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(grid->GetCell(2), "other");
  EXPECT_EQ(grid->RowCount(), 2);
  // Columns 3 and -1 do not exist, so both writes are ignored.
  grid->SetCell(3, "no such column");
  grid->SetCell(-1, "no such column");
  EXPECT_EQ(grid->GetCell(3), "");
}

TEST_F(GridTest, fillingTheBlankRowAppendsARowOnlyWhileItIsCurrent) {
  for (bool blankIsCurrent : {true, false}) {
    auto g = MakeGrid();
    Fill(*g, 2, 2);
    int changes = 0;
    g->OnChange = [&](TRowGrid*) { ++changes; };
    g->GoToRow(blankIsCurrent ? 2 : 0);
    g->SetDataRow(2);
    g->SetCell(1, "typed");
    // Text in the blank row adds a row and one change only while that row is current; otherwise
    // the text stays and the count stays 2.
    EXPECT_EQ(g->RowCount(), blankIsCurrent ? 3 : 2) << blankIsCurrent;
    EXPECT_EQ(changes, blankIsCurrent ? 1 : 0) << blankIsCurrent;
    EXPECT_EQ(g->CellText(2, 1), "typed");
  }
}

TEST_F(GridTest, rowEmptinessIsTheHandlersCallMadeWithTheCursorOnTheRow) {
  Fill(*grid, 2, 3);
  grid->RowRef(1)->Cells[0].Data = 7;
  grid->SetDataRow(1);
  grid->SetCell(0, "");
  grid->SetCell(1, "");
  // Without a handler, only texts count, so row 1 with Data 7 is empty.
  EXPECT_TRUE(grid->IsRowEmpty(1));  // Data does not count
  EXPECT_FALSE(grid->IsRowEmpty(0));

  grid->SetDataRow(2);
  // The grid moves the data cursor to the asked row and back to 2 afterwards. Row 0, with Data 0,
  // counts as empty despite its text.
  grid->OnRowEmptyCheck = [](TRowGrid* sender, int32_t row) {
    EXPECT_EQ(sender->DataRow(), row);
    return sender->DataRowRef()->Cells[0].Data == 0;
  };
  EXPECT_FALSE(grid->IsRowEmpty(1));
  EXPECT_TRUE(grid->IsRowEmpty(0));
  EXPECT_EQ(grid->DataRow(), 2);
}

TEST_F(GridTest, modifiedToggleComesOnceAfterLoadingWhileChangeComesEveryTime) {
  int toggles = 0, changes = 0;
  grid->OnModifiedToggle = [&](TRowGrid*) { ++toggles; };
  grid->OnChange = [&](TRowGrid*) { ++changes; };
  grid->BeginLoad();
  grid->SetRowCount(3);
  grid->EndLoad();
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(grid->Modified());
  grid->SetRowCount(4);
  grid->SetRowCount(5);
  grid->DoChange();
  // Two count changes and DoChange raise three changes, but Modified turns true only once.
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(grid->Modified());
}

TEST_F(GridTest, changeHandlersFindTheCursorRestoredEvenWhenTheyThrow) {
  Fill(*grid, 1, 5);
  grid->SetDataRow(3);
  grid->OnChange = [](TRowGrid* sender) {
    sender->SetDataRow(0);
    throw std::runtime_error("handler");
  };
  EXPECT_THROW(grid->DoChange(), std::runtime_error);
  // The handler moved the data cursor to 0, yet it is back on row 3.
  EXPECT_EQ(grid->DataRow(), 3);
  EXPECT_EQ(grid->DataRowRef(), grid->RowRef(3));
}

TEST_F(GridTest, setRowReportsThePreviousRowOnlyOnARealMove) {
  Fill(*grid, 1, 5);
  std::vector<int32_t> previous;
  grid->OnRowChange = [&](TRowGrid*, int32_t old) { previous.push_back(old); };
  grid->SetRow(3);
  grid->SetRow(3);
  grid->SetRow(1);
  grid->SetRow(9);
  // The first SetRow(3) reports 0 and the repeat reports nothing. SetRow(1) reports 3, and 9, past
  // the blank row at 5, is ignored.
  EXPECT_EQ(previous, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, addingAColumnNameLaysTheColumnsOutAgain) {
  grid->ColNames().Add("A");
  grid->ColNames().Add("B");
  EXPECT_EQ(grid->ColWidths(), (std::vector<int32_t>{200, 200}));
  grid->SetColWidths({100, 300});
  grid->ColNames().Add("C");
  // The new column takes a third of 400, 133, and the others share the remaining 267 as 100 : 300,
  // giving 67 and 200.
  EXPECT_EQ(grid->ColWidths(), (std::vector<int32_t>{67, 200, 133}));
}

TEST_F(GridTest, aTournamentShapedGridGetsItsStoredWidthsBack) {
  auto g = MakeGrid(717, 141);
  EXPECT_EQ(g->size(), QSize(721, 145));
  QStringList names{""};
  for (int i = 1; i <= 10; ++i) names << QString("Partie %1").arg(i);
  g->SetColNames(names);
  const std::vector<int32_t> widths = {67, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65};
  ASSERT_TRUE(g->SetColWidths(widths));
  EXPECT_EQ(g->ColWidths(), widths);
  EXPECT_EQ(g->ColNames()[10], "Partie 10");
  EXPECT_FALSE(g->SetColWidths({100, 100}));

  // Ten games do not fit: the scroll bar takes its width from the columns.
  g->SetRowCount(10);
  // Eleven rows including the blank one exceed the six that fit, so the columns end at the
  // narrower client width.
  EXPECT_EQ(g->VisibleRows(), 6);
  EXPECT_EQ(g->Column(10).Right, g->ClientWidth());
  EXPECT_LT(g->ClientWidth(), 717);
}
