// The grid under real mouse and key events.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "platform/Couleurs.h"
#include "tests/rowgrid/GridFixture.h"

namespace {

// Records the row commands that input starts.
class SpyGrid : public TRowGrid {
 public:
  // The commands that input reached, in order, as text such as "insert 2"; the overrides below
  // only record, so no command changes the rows.
  std::vector<std::string> calls;

  void InsertRow(int32_t Row) override { calls.push_back("insert " + std::to_string(Row)); }
  void DeleteRow(int32_t Row) override { calls.push_back("delete " + std::to_string(Row)); }
  // Recording without sorting also leaves the last sorted column where it started, which the
  // header test counts on.
  void SortRows(int32_t ACol) override { calls.push_back("sort " + std::to_string(ACol)); }
  void CopyToClipboard() override { calls.push_back("copy"); }
  void CutToClipboard() override { calls.push_back("cut"); }
  void PasteFromClipboard() override { calls.push_back("paste"); }
};

// Each test drives a SpyGrid filled with 20 data rows, whose row moves are logged.
class InputTest : public GridTest {
 protected:
  std::unique_ptr<SpyGrid> spy;
  // The old row passed to OnRowChange on each move, so {0} means one move away from row 0.
  std::vector<int32_t> rowChanges;

  void SetUp() override {
    // Five columns of 100 pixels once the scroll bar shows: 21 rows, 7 of them shown.
    spy = MakeGrid<SpyGrid>(500 + ScrollBarExtent(), 150);
    Fill(*spy, 5, 20);
    spy->OnRowChange = [this](TRowGrid*, int32_t old) { rowChanges.push_back(old); };
  }
  // An editor that the application supplies, starting with a known text.
  QLineEdit* SupplyEditor() {
    // Parented to the grid and handed out by OnCreateEdit every time, the editor starts with abc
    // so a test can tell whether a key reached it.
    auto* editor = new QLineEdit("abc", spy.get());
    spy->OnCreateEdit = [editor](TRowGrid*, int32_t) { return editor; };
    return editor;
  }
  // Drags a border in the header from one client x to another.
  void DragBorder(int fromX, int toX) {
    // Hovering over the border first, with y 5 in the header, must put the grid in sizing mode
    // before the press starts the drag; the last MoveTo argument is true only between press and
    // release.
    MoveTo(*spy, At(*spy, fromX, 5), false);
    ASSERT_TRUE(spy->Sizing());
    QTest::mousePress(spy.get(), Qt::LeftButton, {}, At(*spy, fromX, 5));
    MoveTo(*spy, At(*spy, toX, 5), true);
    QTest::mouseRelease(spy.get(), Qt::LeftButton, {}, At(*spy, toX, 5));
  }
};

}  // namespace

TEST_F(InputTest, clickingACellMakesItCurrentUnlessTheHandlerRefuses) {
  // The first click moves from row 0, logged as one change; the second click stays on row 3, so a
  // column move alone reports nothing.
  Click(*spy, CellCentre(*spy, 3, 2));
  EXPECT_EQ(spy->Row(), 3);
  EXPECT_EQ(spy->Col(), 2);
  EXPECT_EQ(rowChanges, std::vector<int32_t>{0});
  Click(*spy, CellCentre(*spy, 3, 4));
  EXPECT_EQ(spy->Col(), 4);
  // The current cell and the rest of the current row draw in different colours, and body clicks
  // leave no header column pressed.
  EXPECT_EQ(CellColour(*spy, 3, 4), RowColours::CurCell);
  EXPECT_EQ(CellColour(*spy, 3, 2), RowColours::CurRow);
  EXPECT_EQ(rowChanges.size(), 1u);
  EXPECT_EQ(spy->HeaderDownCol(), -1);

  // With the handler refusing row 5, the click changes neither the cell nor the log.
  spy->OnSelectCell = [](TRowGrid*, int32_t row, int32_t, bool& can) { can = row != 5; };
  Click(*spy, CellCentre(*spy, 5, 1));
  EXPECT_EQ(spy->Row(), 3);
  EXPECT_EQ(spy->Col(), 4);
  EXPECT_EQ(rowChanges.size(), 1u);
}

TEST_F(InputTest, clickingTheCurrentCellOpensTheEditorOverIt) {
  QLineEdit* editor = SupplyEditor();
  // The first click only makes the cell current; the second click on it opens the supplied editor,
  // one default row high over the cell.
  Click(*spy, CellCentre(*spy, 2, 1));
  EXPECT_FALSE(spy->Editing());
  Click(*spy, CellCentre(*spy, 2, 1));
  ASSERT_TRUE(spy->Editing());
  EXPECT_EQ(spy->Editor(), editor);
  const TRect cell = spy->CellRect(2, 1);
  EXPECT_EQ(editor->geometry(),
            QRect(At(*spy, cell.Left, cell.Top), QSize(cell.Width(), spy->DefaultRowHeight())));
}

TEST_F(InputTest, ctrlClickTogglesTheMarkOfDataRowsOnly) {
  // Ctrl marks row 2 without moving the cursor, which stays at 0,0; a second Ctrl-click clears the
  // mark and the row goes back to the window colour.
  Click(*spy, CellCentre(*spy, 2, 1), Qt::ControlModifier);
  EXPECT_TRUE(spy->RowRef(2)->Flags & RowMarkedFlag);
  EXPECT_EQ(CellColour(*spy, 2, 3), RowColours::Marked);
  EXPECT_EQ(spy->Row(), 0);
  EXPECT_EQ(spy->Col(), 0);
  Click(*spy, CellCentre(*spy, 2, 1), Qt::ControlModifier);
  EXPECT_FALSE(spy->RowRef(2)->Flags & RowMarkedFlag);
  EXPECT_EQ(CellColour(*spy, 2, 3), Exact(Couleurs::clWindow()));

  // Row 20 is the blank row after the 20 data rows, and Ctrl-click does not mark it; the single
  // logged change comes from GoToRow(20).
  spy->GoToRow(20);
  Click(*spy, CellCentre(*spy, 20, 1), Qt::ControlModifier);
  EXPECT_FALSE(spy->RowRef(20)->Flags & RowMarkedFlag);
  EXPECT_EQ(rowChanges.size(), 1u);
}

TEST_F(InputTest, headerClicksSortAndFlipTheDirectionOfTheLastSortedColumn) {
  const int y = 5;
  struct Case {
    int32_t col;
    bool descending;
  };
  // The stub sort leaves the last sorted column at 0.
  for (const Case c : {Case{0, true}, Case{0, false}, Case{0, true}, Case{2, false}}) {
    const TRect cell = spy->CellRect(0, c.col);
    // y 5 is in the header and x is the middle of column c.col, so each click is a header click on
    // that column.
    Click(*spy, At(*spy, (cell.Left + cell.Right) / 2, y));
    // Clicking column 0, the last sorted one, flips the direction each time: true, false, true;
    // column 2 is another column and sorts ascending.
    EXPECT_EQ(spy->SortDescending(), c.descending) << c.col;
    EXPECT_EQ(spy->calls.back(), "sort " + std::to_string(c.col));
  }
  EXPECT_EQ(spy->calls.size(), 4u);
}

TEST_F(InputTest, aHeaderClickCountsOnlyWhenPressAndReleaseHitTheSameColumn) {
  // Each pair presses and releases in different places: column 0 then column 2, column 4 then
  // beyond the last edge, and the header then a body row at y 40; none counts as a click, so
  // nothing sorts.
  QTest::mousePress(spy.get(), Qt::LeftButton, {}, At(*spy, 50, 5));
  QTest::mouseRelease(spy.get(), Qt::LeftButton, {}, At(*spy, 250, 5));
  QTest::mousePress(spy.get(), Qt::LeftButton, {}, At(*spy, spy->ClientWidth() - 20, 5));
  QTest::mouseRelease(spy.get(), Qt::LeftButton, {}, At(*spy, spy->ClientWidth() + 30, 5));
  QTest::mousePress(spy.get(), Qt::LeftButton, {}, At(*spy, 50, 5));
  QTest::mouseRelease(spy.get(), Qt::LeftButton, {}, At(*spy, 50, 40));
  EXPECT_TRUE(spy->calls.empty());
}

TEST_F(InputTest, hoveringAnInnerHeaderBorderOffersToSizeIt) {
  // With 100-pixel columns, column 1's right edge is 200; x 201, one past it, is the last pixel
  // that still grabs it in the header row.
  const int border = spy->Column(1).Right;
  MoveTo(*spy, At(*spy, border + 1, 5), false);
  EXPECT_TRUE(spy->Sizing());
  EXPECT_EQ(spy->cursor().shape(), Qt::SplitHCursor);
  // The same x below the header is body, and the client's right edge is no inner border, so
  // neither offers sizing.
  MoveTo(*spy, At(*spy, border + 1, 30), false);
  EXPECT_FALSE(spy->Sizing());
  EXPECT_EQ(spy->cursor().shape(), Qt::ArrowCursor);
  MoveTo(*spy, At(*spy, spy->ClientWidth() - 1, 5), false);
  EXPECT_FALSE(spy->Sizing());
}

TEST_F(InputTest, draggingABorderMovesPixelsBetweenItsTwoColumnsOnly) {
  ASSERT_EQ(spy->ColWidths(), (std::vector<int32_t>{100, 100, 100, 100, 100}));
  const int border = spy->Column(2).Right;
  // One pixel into row 3, below the header, where the drag line is drawn by inversion.
  const int y = spy->CellRect(3, 0).Top + 1;
  const QColor under = Pixel(*spy, border + 20, y);

  MoveTo(*spy, At(*spy, border - 2, 5), false);
  QTest::mousePress(spy.get(), Qt::LeftButton, {}, At(*spy, border - 2, 5));
  // Pressing on the border of column 2 also makes column 2 current.
  EXPECT_EQ(spy->Col(), 2);
  MoveTo(*spy, At(*spy, border + 20, 5), true);
  // The line follows the pointer, drawn by inversion over the rows.
  EXPECT_EQ(Pixel(*spy, border + 20, y), QColor(~under.rgb() | 0xFF000000u));
  QTest::mouseRelease(spy.get(), Qt::LeftButton, {}, At(*spy, border + 20, 5));

  // On release 20 pixels move from column 3 to column 2, the pixel under the line gets its old
  // colour back and the pen returns to copy mode.
  EXPECT_EQ(spy->ColWidths(), (std::vector<int32_t>{100, 100, 120, 80, 100}));
  EXPECT_EQ(spy->Col(), 2);
  EXPECT_EQ(Pixel(*spy, border + 20, y), under);
  EXPECT_EQ(spy->Canvas().Pen.Mode, TPenMode::Copy);
  EXPECT_TRUE(spy->calls.empty());
}

TEST_F(InputTest, aDraggedBorderLeavesFourteenPixelsOrTwoForTheFirstColumn) {
  // Dragging column 2's border from 300 to 500 stops where column 3 keeps 14 pixels, giving 186
  // and 14; dragging its new place, 100 + 100 + 186 = 386, to 0 leaves column 2 with 14; dragging
  // column 0's border past the left edge leaves it 2 pixels and gives column 1 the other 98.
  DragBorder(300, 500);
  EXPECT_EQ(spy->ColWidths(), (std::vector<int32_t>{100, 100, 186, 14, 100}));
  DragBorder(386, 0);
  EXPECT_EQ(spy->ColWidths(), (std::vector<int32_t>{100, 100, 14, 186, 100}));
  DragBorder(100, -50);
  EXPECT_EQ(spy->ColWidths(), (std::vector<int32_t>{2, 198, 14, 186, 100}));
}

TEST_F(InputTest, leftAndRightWrapAroundTheRowAndSkipRefusedColumns) {
  struct Case {
    int32_t from;
    Qt::Key key;
    int32_t refused, to;
  };
  // From column 4, Right wraps to 0, or to 1 when 0 is refused; Left from 0 wraps to 4; Home with
  // 0 refused lands on 1, End with 4 refused on 3.
  const std::vector<Case> cases = {
      {4, Qt::Key_Right, -1, 0}, {0, Qt::Key_Left, -1, 4}, {4, Qt::Key_Right, 0, 1},
      {2, Qt::Key_Left, 1, 0},   {0, Qt::Key_Home, 0, 1},  {1, Qt::Key_End, 4, 3},
  };
  for (const Case& c : cases) {
    // The handler is cleared before the click so the starting cell can always be reached, then set
    // to refuse c.refused for the key.
    spy->OnSelectCell = {};
    Click(*spy, CellCentre(*spy, 1, c.from));
    spy->OnSelectCell = [c](TRowGrid*, int32_t, int32_t col, bool& can) { can = col != c.refused; };
    Key(*spy, c.key);
    EXPECT_EQ(spy->Col(), c.to) << c.from << " " << c.key;
  }
  // Every move stays on row 1, so only the first click logs a row change.
  EXPECT_EQ(rowChanges, std::vector<int32_t>{0});
}

TEST_F(InputTest, columnMovesStopWhenEveryColumnIsRefused) {
  Click(*spy, CellCentre(*spy, 1, 2));
  int asked = 0;
  spy->OnSelectCell = [&](TRowGrid*, int32_t, int32_t, bool& can) {
    ++asked;
    can = false;
  };
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) Key(*spy, key);
  EXPECT_EQ(spy->Col(), 2);
  // Each of the four keys asks about all five columns before giving up, 4 × 5 = 20 calls, and the
  // column stays at 2.
  EXPECT_EQ(asked, 4 * 5);
}

TEST_F(InputTest, upAndDownStopAtTheEndsWithoutReportingAMove) {
  // Up at row 0 and Down at row 20, the last row, change nothing and log nothing.
  Key(*spy, Qt::Key_Up);
  EXPECT_EQ(spy->Row(), 0);
  EXPECT_TRUE(rowChanges.empty());
  Key(*spy, Qt::Key_Down);
  EXPECT_EQ(rowChanges, std::vector<int32_t>{0});
  spy->GoToRow(20);
  rowChanges.clear();
  Key(*spy, Qt::Key_Down);
  EXPECT_EQ(spy->Row(), 20);
  EXPECT_TRUE(rowChanges.empty());
}

TEST_F(InputTest, pageKeysGoToTheEdgeOfThePageFirstThenAPageFurther) {
  spy->GoToRow(3);
  // With 7 rows shown, PageDown from row 3 first goes to the page's last row, 6; the next goes 7
  // further, to 13, scrolling the top to 13 − 7 + 1 = 7; PageUp first goes to the page's first
  // row, 7, then a page up to 0.
  const std::vector<std::tuple<Qt::Key, int32_t, int32_t>> steps = {
      {Qt::Key_PageDown, 6, 0},
      {Qt::Key_PageDown, 13, 7},
      {Qt::Key_PageUp, 7, 7},
      {Qt::Key_PageUp, 0, 0},
  };
  for (auto [key, row, top] : steps) {
    Key(*spy, key);
    EXPECT_EQ(spy->Row(), row);
    EXPECT_EQ(spy->TopRow(), top);
  }
  EXPECT_EQ(CellColour(*spy, 0, 0), RowColours::CurCell);
}

TEST_F(InputTest, ctrlKeysJumpToTheEndsOrScrollUnderTheCurrentCell) {
  Key(*spy, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(spy->Row(), 20);
  // The top row is 21 − 7 = 14, the highest that still fills the page, and the scroll bar follows
  // it.
  EXPECT_EQ(spy->TopRow(), 14);
  EXPECT_EQ(spy->ScrollBar()->value(), 14);
  Key(*spy, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(spy->Row(), 0);
  EXPECT_EQ(spy->TopRow(), 0);
  Key(*spy, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(spy->Row(), 20);
  Key(*spy, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(spy->Row(), 0);

  // Ctrl with Down or Up scrolls by one row and leaves the current row at 0; at top row 14
  // Ctrl+Down cannot scroll further.
  Key(*spy, Qt::Key_Down, Qt::ControlModifier);
  Key(*spy, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(spy->TopRow(), 2);
  EXPECT_EQ(spy->Row(), 0);
  Key(*spy, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(spy->TopRow(), 1);
  spy->SetTopRow(14);
  Key(*spy, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(spy->TopRow(), 14);
}

TEST_F(InputTest, commandKeysReachTheirOperationsWhenTheGridIsWritable) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool readOnly;
    std::string call;
  };
  // The current row is 2: Insert and Ctrl+Y act only on a writable grid, Ctrl+C copies even on a
  // read-only one and with Shift added, and F2 and Return neither call a command nor open the
  // editor.
  const std::vector<Case> cases = {
      {Qt::Key_Insert, {}, false, "insert 2"},
      {Qt::Key_Insert, {}, true, ""},
      {Qt::Key_Y, Qt::ControlModifier, false, "delete 2"},
      {Qt::Key_Y, Qt::ControlModifier, true, ""},
      {Qt::Key_C, Qt::ControlModifier, true, "copy"},
      {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false, "copy"},
      {Qt::Key_X, Qt::ControlModifier, false, "cut"},
      {Qt::Key_V, Qt::ControlModifier, false, "paste"},
      {Qt::Key_F2, {}, false, ""},
      {Qt::Key_Return, {}, false, ""},
  };
  spy->GoToRow(2);
  for (const Case& c : cases) {
    spy->calls.clear();
    spy->SetReadOnly(c.readOnly);
    Key(*spy, c.key, c.mods);
    EXPECT_EQ(spy->calls,
              c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
        << c.key << " " << c.readOnly;
    EXPECT_FALSE(spy->Editing());
  }
}

TEST_F(InputTest, deleteEmptiesACellThroughTheEditorAndDeletesTheRowOnceEmpty) {
  QLineEdit* editor = SupplyEditor();
  spy->GoToRow(2);
  // Row 2 still has text in its current cell, column 0, so Delete opens the supplied editor
  // emptied rather than deleting the row.
  Key(*spy, Qt::Key_Delete);
  EXPECT_TRUE(spy->Editing());
  EXPECT_EQ(editor->text(), "");
  EXPECT_TRUE(spy->calls.empty());

  // The editor is hidden before the next key; with column 0 of row 2 emptied, Delete now asks
  // DeleteRow for row 2.
  editor->hide();
  spy->SetDataRow(2);
  spy->SetCell(0, "");
  Key(*spy, Qt::Key_Delete);
  EXPECT_EQ(spy->calls, std::vector<std::string>{"delete 2"});
  EXPECT_FALSE(spy->Editing());

  // With a single row left, Delete on its emptied cell calls nothing.
  spy->SetRowCount(1);
  spy->calls.clear();
  spy->SetDataRow(0);
  spy->SetCell(0, "");
  Key(*spy, Qt::Key_Delete);
  EXPECT_TRUE(spy->calls.empty());
}

TEST_F(InputTest, typingOpensTheEditorWithTheLetterOrOnTheTextForASpace) {
  QLineEdit* editor = SupplyEditor();
  // A letter opens the editor on that letter, with the cursor after it.
  QTest::keyClick(spy.get(), 'x');
  ASSERT_TRUE(spy->Editing());
  EXPECT_EQ(editor->text(), "x");
  EXPECT_EQ(editor->cursorPosition(), 1);

  editor->hide();
  editor->setText("abc");
  // A space opens it on the existing text with the cursor at the start, Backspace with the cursor
  // at the end, 3 for abc.
  QTest::keyClick(spy.get(), ' ');
  EXPECT_EQ(editor->text(), "abc");
  EXPECT_EQ(editor->cursorPosition(), 0);

  editor->hide();
  Key(*spy, Qt::Key_Backspace);
  EXPECT_TRUE(spy->Editing());
  EXPECT_EQ(editor->cursorPosition(), 3);
}

TEST_F(InputTest, nothingOpensOnAReadOnlyGridOrForControlKeys) {
  QLineEdit* editor = SupplyEditor();
  spy->SetReadOnly(true);
  // On a read-only grid neither typing, Backspace nor a click on the current cell 0,0 opens the
  // editor, whose text stays abc.
  QTest::keyClick(spy.get(), 'x');
  Key(*spy, Qt::Key_Backspace);
  Click(*spy, CellCentre(*spy, 0, 0));
  EXPECT_FALSE(spy->Editing());
  EXPECT_EQ(editor->text(), "abc");
  spy->SetReadOnly(false);
  // On a writable grid Ctrl+C, Escape and Tab open nothing either.
  Key(*spy, Qt::Key_C, Qt::ControlModifier);
  Key(*spy, Qt::Key_Escape);
  Key(*spy, Qt::Key_Tab);
  EXPECT_FALSE(spy->Editing());
}

TEST_F(InputTest, altWithALetterIsACommandKeyNeverTyping) {
  QLineEdit* editor = SupplyEditor();
  std::vector<QChar> typed;
  spy->OnKeyPress = [&](TRowGrid*, QChar& ch) { typed.push_back(ch); };
  // Alt with a key code, with a letter, and with Shift and a digit: none opens the editor or
  // reaches OnKeyPress.
  QTest::keyClick(spy.get(), Qt::Key_A, Qt::AltModifier);
  QTest::keyClick(spy.get(), 'a', Qt::AltModifier);
  QTest::keyClick(spy.get(), '1', Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_FALSE(spy->Editing());
  EXPECT_EQ(editor->text(), "abc");
  EXPECT_TRUE(typed.empty());

  Key(*spy, Qt::Key_C, Qt::ControlModifier);  // Ctrl keeps its commands
  EXPECT_EQ(spy->calls, std::vector<std::string>{"copy"});
  // A plain letter still types.
  QTest::keyClick(spy.get(), 'a');
  EXPECT_TRUE(spy->Editing());
  EXPECT_EQ(editor->text(), "a");
}

TEST_F(InputTest, aKeyDownHandlerThatClearsTheKeyStopsTheGrid) {
  std::vector<int> seen;
  spy->OnKeyDown = [&](TRowGrid*, int& key, Qt::KeyboardModifiers) {
    seen.push_back(key);
    // Setting key to 0 stops the grid handling it: Ctrl+C gives the handler the Control press and
    // then C, yet no copy runs, and Down leaves the row at 0.
    key = 0;
  };
  Key(*spy, Qt::Key_C, Qt::ControlModifier);
  Key(*spy, Qt::Key_Down);
  EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Control, Qt::Key_C, Qt::Key_Down}));
  EXPECT_TRUE(spy->calls.empty());
  EXPECT_EQ(spy->Row(), 0);
}

TEST_F(InputTest, tabEnterAndEscapeStayWithTheGridInADialog) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* inDialog = new TRowGrid(&dialog);
  auto* other = new QLineEdit(&dialog);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  layout->addWidget(inDialog);
  layout->addWidget(other);
  layout->addWidget(ok);
  QSignalSpy pressed(ok, &QPushButton::clicked);
  std::vector<int> seen;
  inDialog->OnKeyDown = [&](TRowGrid*, int& key, Qt::KeyboardModifiers) { seen.push_back(key); };
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  inDialog->setFocus();

  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape}) {
    // Each key goes to whichever widget has the focus, so if Tab had moved the focus on, Return
    // and Escape would land elsewhere.
    QTest::keyClick(QApplication::focusWidget(), key);
  }
  // All three reach the grid's OnKeyDown; the focus stays on the grid, Escape leaves the dialog
  // open and Return does not press the default button.
  EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape}));
  EXPECT_EQ(QApplication::focusWidget(), inDialog);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(pressed.count(), 0);
}
