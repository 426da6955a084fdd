// Sorting rows by a header click, with the application's comparison.
#include <QGuiApplication>
#include <stdexcept>

#include "tests/rowgrid/GridFixture.h"

namespace {

int32_t ByText(const TSortElement& a, const TSortElement& b) {
  return a.KeyText.compare(b.KeyText);
}
// Equal texts keep their earlier order.
int32_t ByTextThenPlace(const TSortElement& a, const TSortElement& b) {
  const int32_t c = ByText(a, b);
  // With no key handler, KeyNum reaches the comparison as 0 for a single row. The tie-break test
  // relies on it rising with the row's earlier place, giving n1, n3, n5, n7 for the four "a" keys.
  return c != 0 ? c : a.KeyNum - b.KeyNum;
}

// Each test starts on the fixture's grid with five named rows, sorting enabled, every sort-related
// handler recording into events, and the grid focused.
class SortTest : public GridTest {
 protected:
  // Notifications are kept in arrival order as short strings ("start 2", "end 2", "change", "row
  // 3"). Tests clear the list right before the action they check.
  std::vector<std::string> events;
  // Counts calls to the comparison that Listen installs. The disabled-sorting test needs it to
  // stay 0.
  int compares = 0;

  void SetUp() override {
    GridTest::SetUp();
    // Column 0 names the row; columns 2 and 3 are keys.
    Rows(*grid, {{"n0", "", "d", "2"},
                 {"n1", "", "b", "5"},
                 {"n2", "", "e", "1"},
                 {"n3", "", "a", "4"},
                 {"n4", "", "c", "3"}});
    grid->SetSortEnable(true);
    // Handlers go on after the rows are filled, so filling raises no recorded event.
    Listen(*grid);
    Focus(*grid);
  }

  static void Rows(TRowGrid& g, const std::vector<std::vector<QString>>& rows) {
    // Names are added only to a grid without any, so refilling the fixture's grid keeps its four
    // columns. A row shorter than four cells leaves the rest unset, and {} gives an empty row.
    if (g.ColNames().Count() == 0) {
      for (const char* name : {"Name", "-", "Key", "Other"}) g.ColNames().Add(name);
    }
    // Going to zero first drops the previous rows, so only the given ones remain.
    g.SetRowCount(0);
    g.SetRowCount(static_cast<int32_t>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // SetCell writes into the data row, so the data cursor is moved to each row before its cells
      // are set.
      g.SetDataRow(static_cast<int32_t>(r));
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        g.SetCell(static_cast<int32_t>(c), rows[r][c]);
    }
  }
  void Listen(TRowGrid& g) {
    g.OnSortStart = [this](TRowGrid*, int32_t c) {
      events.push_back("start " + std::to_string(c));
    };
    g.OnSortEnd = [this](TRowGrid*, int32_t c) { events.push_back("end " + std::to_string(c)); };
    g.OnChange = [this](TRowGrid*) { events.push_back("change"); };
    g.OnRowChange = [this](TRowGrid*, int32_t r) { events.push_back("row " + std::to_string(r)); };
    g.OnSortCompare = [this](const TSortElement& a, const TSortElement& b) {
      ++compares;
      return ByText(a, b);
    };
  }
  // Reads only data rows 0 to RowCount() - 1, so the trailing blank row never appears.
  static std::vector<QString> Column(const TRowGrid& g, int32_t col) {
    std::vector<QString> texts;
    for (int32_t r = 0; r < g.RowCount(); ++r) texts.push_back(g.CellText(r, col));
    return texts;
  }
  static void ClickHeader(TRowGrid& g, int32_t col) {
    // Only the column's horizontal span is used: the click lands at its middle, 5 pixels from the
    // top.
    const TRect cell = g.CellRect(0, col);
    Click(g, At(g, (cell.Left + cell.Right) / 2, 5));
  }
  // Where the surface shows ink in a cell, relative to the cell: the shape of its text.
  static std::vector<QPoint> TextShape(const TRowGrid& g, int32_t row, int32_t col) {
    // Scans inside the cell, clear of its edges, and records each pixel that differs from the fill
    // relative to the cell's corner, so the same text gives the same shape in any row.
    const TRect r = g.CellRect(row, col);
    const QColor fill = CellColour(g, row, col);
    std::vector<QPoint> shape;
    for (int y = r.Top + 2; y < r.Bottom - 1; ++y) {
      for (int x = r.Left + 2; x < r.Right - 3; ++x) {
        if (Pixel(g, x, y) != fill) shape.emplace_back(x - r.Left, y - r.Top);
      }
    }
    return shape;
  }
};

using Names = std::vector<QString>;

}  // namespace

TEST_F(SortTest, headerClicksSortAscendingThenFlipTheDirectionOfTheSameColumn) {
  struct Case {
    int32_t col;
    bool descending;
    Names names;
  };
  // Column 2 holds d, b, e, a, c for n0..n4, so ascending gives n3, n1, n4, n0, n2. Column 3 holds
  // 2, 5, 1, 4, 3, giving n2, n0, n4, n3, n1.
  const std::vector<Case> cases = {
      {2, false, {"n3", "n1", "n4", "n0", "n2"}},
      {2, true, {"n2", "n0", "n4", "n1", "n3"}},
      {2, false, {"n3", "n1", "n4", "n0", "n2"}},
      {2, true, {"n2", "n0", "n4", "n1", "n3"}},
      // Another column after a descending sort: ascending.
      {3, false, {"n2", "n0", "n4", "n3", "n1"}},
  };
  // n2 is at row 2 before any click, and the last case puts it first, so row 0 must then draw the
  // same ink.
  const std::vector<QPoint> shapeOfN2 = TextShape(*grid, 2, 0);
  for (const Case& c : cases) {
    events.clear();
    ClickHeader(*grid, c.col);
    EXPECT_EQ(grid->SortCol(), c.col);
    EXPECT_EQ(grid->SortDescending(), c.descending) << c.col;
    EXPECT_EQ(Column(*grid, 0), c.names) << c.col << c.descending;
    // Each sort raises exactly start, end and one change, and no row change.
    EXPECT_EQ(events, (std::vector<std::string>{"start " + std::to_string(c.col),
                                                "end " + std::to_string(c.col), "change"}));
  }
  // The surface shows the new order.
  EXPECT_EQ(TextShape(*grid, 0, 0), shapeOfN2);
  EXPECT_TRUE(QGuiApplication::overrideCursor() == nullptr);
}

TEST_F(SortTest, withSortingDisabledClicksOnlyFlipTheDirection) {
  grid->SetSortEnable(false);
  // With sorting off, a click on another column (2) changes nothing, while a click on the column
  // of the last sort (0) flips the direction. SortCol stays 0 throughout.
  for (const auto& [col, descending] :
       std::vector<std::pair<int32_t, bool>>{{2, false}, {2, false}, {0, true}, {0, false}}) {
    ClickHeader(*grid, col);
    EXPECT_EQ(grid->SortDescending(), descending) << col;
    EXPECT_EQ(grid->SortCol(), 0);
  }
  EXPECT_EQ(Column(*grid, 0), (Names{"n0", "n1", "n2", "n3", "n4"}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(compares, 0);
}

TEST_F(SortTest, emptyRowsDisappearUnlessTheApplicationCallsThemFull) {
  struct Case {
    const char* name;
    bool compare, dataCounts;
    Names names;
  };
  const std::vector<Case> cases = {
      {"sorted", true, false, {"n3", "n4", "n0"}},
      {"data counts", true, true, {"", "n3", "n4", "n0"}},
      // Without a comparison nothing moves, nor is removed.
      {"no comparison", false, false, {"n0", "", "n3", "", "n4"}},
  };
  for (const Case& c : cases) {
    auto g = MakeGrid();
    // Rows 1 and 3 are empty. Row 3 gets Data 7 in cell 1, so only the data-counts case keeps it.
    Rows(*g, {{"n0", "", "d"}, {}, {"n3", "", "a"}, {}, {"n4", "", "c"}});
    g->RowRef(3)->Cells[1].Data = 7;
    g->SetSortEnable(true);
    Listen(*g);
    if (!c.compare) g->OnSortCompare = {};
    // The handler calls a row empty only when cell 1's Data is 0 and cell 0 has no text. Row 3
    // stays, and its empty key sorts first: "", n3 (a), n4 (c), n0 (d). Row 1 is still dropped.
    if (c.dataCounts) {
      g->OnRowEmptyCheck = [](TRowGrid* s, int32_t) {
        return s->DataRowRef()->Cells[1].Data == 0 && s->DataRowRef()->Cells[0].Text.isEmpty();
      };
    }
    events.clear();
    g->SortRows(2);
    EXPECT_EQ(Column(*g, 0), c.names) << c.name;
    // In every case the row just past the data rows is the blank row, and it draws no text.
    EXPECT_TRUE(g->IsRowEmpty(g->RowCount())) << c.name;
    EXPECT_FALSE(ShowsText(*g, static_cast<int32_t>(c.names.size()), 0)) << c.name;
    EXPECT_EQ(events, (std::vector<std::string>{"start 2", "end 2", "change"})) << c.name;
    // SortCol changes only when a comparison exists. Without one, the three events still come.
    EXPECT_EQ(g->SortCol(), c.compare ? 2 : 0) << c.name;
  }
}

TEST_F(SortTest, aSingleRowIsComparedTwiceWithItsOwnCopyAndStays) {
  Rows(*grid, {{"only", "", "k"}});
  // Rows are compared by identity: the same row object must survive the sort.
  const TRow row = grid->RowRef(0);
  std::vector<std::pair<TRow, TRow>> calls;
  grid->OnSortCompare = [&](const TSortElement& a, const TSortElement& b) {
    calls.emplace_back(a.Row, b.Row);
    EXPECT_EQ(a.KeyText, "k");
    EXPECT_EQ(b.KeyNum, 0);
    return 0;
  };
  events.clear();
  grid->SortRows(2);
  // One row is still compared, twice, as both a and b.
  EXPECT_EQ(calls, (std::vector<std::pair<TRow, TRow>>{{row, row}, {row, row}}));
  EXPECT_EQ(grid->RowRef(0), row);
  EXPECT_EQ(events, (std::vector<std::string>{"start 2", "end 2", "change"}));

  // No data row at all: nothing is compared, the rest happens.
  grid->SetRowCount(0);
  events.clear();
  grid->SortRows(2);
  // With no data row the comparison is not called again, yet start, end and change still come.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(events, (std::vector<std::string>{"start 2", "end 2", "change"}));
}

TEST_F(SortTest, thePlaceBeforeTheSortBreaksTiesAndDescendingIsTheExactReverse) {
  // Keys in column 0, names in column 1.
  const std::vector<std::vector<QString>> rows = {{"b", "n0"}, {"a", "n1"}, {"b", "n2"},
                                                  {"a", "n3"}, {"b", "n4"}, {"a", "n5"},
                                                  {"c", "n6"}, {"a", "n7"}};
  Rows(*grid, rows);
  grid->OnSortCompare = ByTextThenPlace;
  grid->SortRows(0);
  EXPECT_EQ(Column(*grid, 1), (Names{"n1", "n3", "n5", "n7", "n0", "n2", "n4", "n6"}));

  // Without a tie-break, the same rows sorted both ways come out in exactly reverse orders.
  // Column 0 is the column of the last sort at first, so its first click sorts descending.
  Names ascending, descending;
  for (bool down : {false, true}) {
    auto g = MakeGrid();
    Rows(*g, rows);
    g->OnSortCompare = ByText;
    // Ascending case: the disabled click flips the direction to descending, then the enabled click
    // flips it back and sorts ascending. Descending case: the single enabled click flips and
    // sorts.
    if (!down) ClickHeader(*g, 0);  // only flips the direction: sorting is still off
    g->SetSortEnable(true);
    ClickHeader(*g, 0);
    ASSERT_EQ(g->SortDescending(), down);
    (down ? descending : ascending) = Column(*g, 1);
  }
  // Without the tie-break the "a" rows come out n3, n5, n7, n1, not in their earlier order. Still,
  // reversing the descending result gives this exact list, ties included.
  EXPECT_EQ(ascending, (Names{"n3", "n5", "n7", "n1", "n0", "n2", "n4", "n6"}));
  std::reverse(descending.begin(), descending.end());
  EXPECT_EQ(descending, ascending);
}

TEST_F(SortTest, theCurrentRowStaysCurrentAtItsPlaceOnScreenWherePossible) {
  struct Case {
    int32_t current, top, currentAfter, topAfter;
  };
  // Twenty rows in reverse order; seven are shown.
  for (const Case c : {Case{10, 7, 9, 6}, Case{18, 14, 1, 0}, Case{1, 0, 18, 14}}) {
    auto g = MakeGrid();
    std::vector<std::vector<QString>> rows;
    for (int r = 0; r < 20; ++r)
      rows.push_back({QString("n%1").arg(r), "", QString("k%1").arg(99 - r)});
    Rows(*g, rows);
    g->SetSortEnable(true);
    Listen(*g);
    g->GoToRow(c.current);
    g->SetTopRow(c.top);
    const TRow current = g->RowRef(c.current);
    events.clear();
    g->SortRows(2);
    EXPECT_EQ(g->Row(), c.currentAfter) << c.current;
    EXPECT_EQ(g->RowRef(g->Row()), current) << c.current;
    EXPECT_EQ(g->TopRow(), c.topAfter) << c.current;
    EXPECT_EQ(CellColour(*g, c.currentAfter, 1), RowColours::CurRow) << c.current;
    // The current row's index changed, yet no row change event is raised.
    EXPECT_EQ(events, (std::vector<std::string>{"start 2", "end 2", "change"})) << c.current;
  }
}

TEST_F(SortTest, separatorsStandBetweenExactlyTheRequestedPairsInBothDirections) {
  Rows(*grid, {{"c"}, {"f"}, {"a"}, {"e"}, {"b"}, {"d"}});
  std::vector<std::string> pairs;
  // Called for each neighbouring pair in sorted order, as (above, below); returning true puts a
  // separator between them.
  grid->OnSortInsSep = [&](const TSortElement& above, const TSortElement& below) {
    pairs.push_back((above.KeyText + below.KeyText).toStdString());
    const QString pair = above.KeyText + below.KeyText;
    return pair == "cd" || pair == "dc" || pair == "ef" || pair == "fe";
  };
  grid->OnInsertRow = [&](TRowGrid*, int32_t i) {
    events.push_back("insert " + std::to_string(i));
  };
  struct Case {
    bool descending;
    Names names;
    std::vector<std::string> pairs, events;
  };
  // Column 0 is the column of the last sort at first: its first click sorts descending.
  const std::vector<Case> cases = {
      {true,
       {"f", "", "e", "d", "", "c", "b", "a"},
       {"fe", "ed", "dc", "cb", "ba"},
       {"start 0", "insert 1", "insert 4", "end 0", "change"}},
      // The separators of the last sort are empty rows, removed before the new ones go in.
      {false,
       {"a", "b", "c", "", "d", "e", "", "f"},
       {"ab", "bc", "cd", "de", "ef"},
       {"start 0", "insert 3", "insert 6", "end 0", "change"}},
  };
  // Descending f, e, d, c, b, a takes separators after f and after d, at 1 and then 4, counting
  // the row already inserted. Ascending takes them at 3 and 6.
  for (const Case& c : cases) {
    pairs.clear();
    events.clear();
    ClickHeader(*grid, 0);
    ASSERT_EQ(grid->SortDescending(), c.descending);
    EXPECT_EQ(Column(*grid, 0), c.names);
    EXPECT_EQ(pairs, c.pairs);
    // Row changes come from the inserts; they are not what this case is about.
    std::erase_if(events, [](const std::string& e) { return e.rfind("row ", 0) == 0; });
    EXPECT_EQ(events, c.events);
    const int32_t shown = std::min(grid->RowCount(), grid->TopRow() + grid->VisibleRows());
    for (int32_t r = grid->TopRow(); r < shown; ++r) {
      EXPECT_EQ(ShowsText(*grid, r, 0), !c.names[static_cast<std::size_t>(r)].isEmpty()) << r;
    }
  }
}

TEST_F(SortTest, theBusyCursorShowsWhileSortingAndGoesEvenWhenAHandlerThrows) {
  bool busy = true;
  grid->OnSortCompare = [&](const TSortElement& a, const TSortElement& b) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // busy stays true only if every comparison ran under the wait cursor.
    busy = busy && cursor && cursor->shape() == Qt::WaitCursor;
    return ByText(a, b);
  };
  ClickHeader(*grid, 2);
  EXPECT_TRUE(busy);
  EXPECT_TRUE(QGuiApplication::overrideCursor() == nullptr);

  grid->OnSortCompare = [](const TSortElement&, const TSortElement&) -> int32_t {
    throw std::runtime_error("no order");
  };
  EXPECT_THROW(grid->SortRows(2), std::runtime_error);
  EXPECT_TRUE(QGuiApplication::overrideCursor() == nullptr);

  // A key handler that throws: the empty row already set aside stays, behind the others.
  Rows(*grid, {{"n0", "", "b"}, {}, {"n2", "", "a"}});
  // The data cursor is on the row being keyed, so GetCell reads that row; reaching n2 throws.
  grid->OnSortGetKey = [this](int32_t, TSortElement&) {
    if (grid->GetCell(0) == "n2") throw std::runtime_error("no key");
  };
  EXPECT_THROW(grid->SortRows(2), std::runtime_error);
  EXPECT_TRUE(QGuiApplication::overrideCursor() == nullptr);
  // n0 and n2 keep their unsorted order, and the empty row set aside sits behind them.
  EXPECT_EQ(Column(*grid, 0), (Names{"n0", "n2", ""}));
}

TEST_F(SortTest, aKeyHandlerMakesTheKeysWithTheCursorOnTheRow) {
  Rows(*grid, {{"n0", "", "", "10"}, {"n1", "", "", "9"}, {"n2", "", "", "100"}});
  grid->SetDataRow(1);
  const TRow cursor = grid->DataRowRef();
  // Column 2 is empty in every row, so KeyText starts empty; the key comes from column 3 as a
  // number.
  grid->OnSortGetKey = [this](int32_t col, TSortElement& item) {
    EXPECT_EQ(col, 2);
    EXPECT_EQ(grid->DataRowRef(), item.Row);
    EXPECT_TRUE(item.KeyText.isEmpty());
    item.KeyNum = grid->GetCell(3).toInt();
    item.Row = nullptr;  // not the handler's to change
  };
  grid->OnSortCompare = [](const TSortElement& a, const TSortElement& b) {
    return a.KeyNum - b.KeyNum;
  };
  grid->SortRows(2);
  // Numeric keys 10, 9, 100 give n1, n0, n2, where text order would give n0, n2, n1.
  EXPECT_EQ(Column(*grid, 0), (Names{"n1", "n0", "n2"}));
  // The data cursor ends on the same row object, though that row moved from 1 to 0.
  EXPECT_EQ(grid->DataRowRef(), cursor);
}
