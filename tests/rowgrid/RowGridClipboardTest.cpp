// Copying, cutting and pasting marked rows through the real clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include "tests/rowgrid/GridFixture.h"
#include "tests/rowgrid/RowBytes.h"

namespace {

// Five data rows of three columns with clipboard id 5; events are recorded, the grid takes focus
// so the keys reach it, and the clipboard is seeded with "before" so an untouched clipboard can be
// detected.
class ClipTest : public GridTest {
 protected:
  std::vector<std::string> events;

  void SetUp() override {
    GridTest::SetUp();
    Fill(*grid, 3, 5);
    grid->SetClipBoardId(5);
    Listen(*grid);
    Focus(*grid);
    QGuiApplication::clipboard()->setText("before");
  }

  void Listen(TRowGrid& g) {
    g.OnChange = [this](TRowGrid*) { events.push_back("change"); };
    g.OnInsertRow = [this](TRowGrid*, int32_t i) {
      events.push_back("insert " + std::to_string(i));
    };
  }
  static void Mark(TRowGrid& g, std::initializer_list<int32_t> rows) {
    // Marks each row with a control-click on its middle cell.
    for (int32_t r : rows) Click(g, CellCentre(g, r, 1), Qt::ControlModifier);
  }
  static const QMimeData* Clipboard() { return QGuiApplication::clipboard()->mimeData(); }
  // The grid's private block, read under its own clipboard format.
  static QByteArray Private() { return Clipboard()->data(RowDataClipboardFormat()); }
  static void PutPrivate(const QByteArray& block) {
    // The clipboard takes ownership of the mime data passed to setMimeData.
    auto* data = new QMimeData;
    data->setData(RowDataClipboardFormat(), block);
    QGuiApplication::clipboard()->setMimeData(data);
  }
  static std::vector<QString> FirstColumn(const TRowGrid& g) {
    std::vector<QString> names;
    for (int32_t r = 0; r < g.RowCount(); ++r) names.push_back(g.CellText(r, 0));
    return names;
  }
  static bool Marked(const TRowGrid& g, int32_t row) {
    // The mark is a bit in the row's flags.
    return g.RowRef(row)->Flags & RowMarkedFlag;
  }
};

using Names = std::vector<QString>;

}  // namespace

TEST_F(ClipTest, copyPlacesTheMarkedRowsAsTextAndAsWholeRowsByteForByte) {
#ifndef Q_OS_WIN
  EXPECT_EQ(RowDataClipboardFormat(), "TRowGridRowData");
#endif
  // One marked row of three empty cells.
  auto empty = MakeGrid();
  Fill(*empty, 3, 1);
  empty->SetDataRow(0);
  for (int32_t c = 0; c < 3; ++c) empty->SetCell(c, "");
  Focus(*empty);
  Mark(*empty, {0});
  Key(*empty, Qt::Key_C, Qt::ControlModifier);
  // Block layout: id, column count, row count, then per row its flags word and per cell its text
  // with a terminating zero and a 32-bit Data; this grid has id 0, and each of its 3 cells takes 1
  // + 4 = 5 zero bytes, 15 in all.
  EXPECT_EQ(Private(), Int32(0) + Int32(3) + Int32(1) + Int32(1) + QByteArray(15, 0));
  EXPECT_EQ(Clipboard()->text(), "\t\t");

  // Two rows "a" "b" and "c" "", with their Data and the application's flag bits.
  auto two = MakeGrid();
  Fill(*two, 2, 3);
  two->SetClipBoardId(7);
  const std::vector<std::vector<QString>> texts = {{"a", "b"}, {"x", "y"}, {"c", ""}};
  for (int32_t r = 0; r < 3; ++r) {
    two->SetDataRow(r);
    for (int32_t c = 0; c < 2; ++c) two->SetCell(c, texts[r][c]);
  }
  two->RowRef(0)->Cells[0].Data = 5;
  two->RowRef(0)->Cells[1].Data = -1;
  two->RowRef(2)->Cells[0].Data = 0x01020304;
  two->RowRef(2)->Flags = 0x100;
  Focus(*two);
  Mark(*two, {0, 2});
  Key(*two, Qt::Key_C, Qt::ControlModifier);
  // Row flags are written with the mark bit included, so row 2's 0x100 goes out as 0x101; the
  // unmarked middle row is skipped.
  EXPECT_EQ(Private(), Int32(7) + Int32(2) + Int32(2) + Int32(1) + Text("a") + Int32(5) +
                           Text("b") + Int32(-1) + Int32(0x101) + Text("c") + Int32(0x01020304) +
                           Text("") + Int32(0));
  // Text form: cells joined by tabs, rows by newlines, with no trailing newline.
  EXPECT_EQ(Clipboard()->text(), "a\tb\nc\t");
  EXPECT_TRUE(Marked(*two, 0));
  EXPECT_TRUE(Marked(*two, 2));
}

TEST_F(ClipTest, copyWithNothingMarkedLeavesTheClipboardAsItWas) {
  // With nothing marked, neither copy nor cut touches the clipboard or the rows.
  Key(*grid, Qt::Key_C, Qt::ControlModifier);
  Key(*grid, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Clipboard()->text(), "before");
  EXPECT_FALSE(Clipboard()->hasFormat(RowDataClipboardFormat()));
  EXPECT_EQ(grid->RowCount(), 5);
}

TEST_F(ClipTest, withoutAClipBoardIdRowsAreCopiedButNeitherCutNorPasted) {
  // With id 0, copying still puts both forms on the clipboard (the block starting with id 0), but
  // cut and paste do nothing and no event fires.
  grid->SetClipBoardId(0);
  Mark(*grid, {1, 3});
  Key(*grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard()->text(), "r1c0\tr1c1\tr1c2\nr3c0\tr3c1\tr3c2");
  EXPECT_EQ(Private().left(4), Int32(0));
  Key(*grid, Qt::Key_X, Qt::ControlModifier);
  Key(*grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(FirstColumn(*grid), (Names{"r0c0", "r1c0", "r2c0", "r3c0", "r4c0"}));
  EXPECT_TRUE(events.empty());
}

TEST_F(ClipTest, pasteInsertsUnmarkedCopiesAtTheCurrentRowAndMakesTheLastOneCurrent) {
  // The extra flag bit and cell Data must survive the paste.
  grid->RowRef(3)->Flags |= 0x10;
  grid->RowRef(3)->Cells[2].Data = 42;
  Mark(*grid, {1, 3});
  Key(*grid, Qt::Key_C, Qt::ControlModifier);
  grid->GoToRow(2);
  // Copies of rows 1 and 3 go in at the current row 2, pushing r2c0 down to 4; the last inserted
  // row, 3, becomes current.
  Key(*grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(FirstColumn(*grid), (Names{"r0c0", "r1c0", "r1c0", "r3c0", "r2c0", "r3c0", "r4c0"}));
  EXPECT_EQ(grid->Row(), 3);
  // Pasted rows lose the mark bit but keep their other flags, while the original marked rows, now
  // at 1 and 5, stay marked.
  EXPECT_EQ(grid->RowRef(2)->Flags, 0u);
  EXPECT_EQ(grid->RowRef(3)->Flags, 0x10u);
  EXPECT_EQ(grid->RowRef(3)->Cells[2].Data, 42);
  EXPECT_TRUE(Marked(*grid, 1));
  EXPECT_TRUE(Marked(*grid, 5));
  EXPECT_EQ(CellColour(*grid, 2, 1), Exact(QColor(Qt::white)));
  EXPECT_EQ(CellColour(*grid, 3, 1), RowColours::CurRow);
  EXPECT_EQ(CellColour(*grid, 5, 1), RowColours::Marked);
  // One insert event per pasted row, then a single change.
  EXPECT_EQ(events, (std::vector<std::string>{"insert 2", "insert 3", "change"}));

  // On the blank row, the rows go in before it.
  events.clear();
  // Row 7 is the blank row after the seven data rows; pasting there inserts at 7 and 8 and the
  // blank row moves to 9.
  grid->GoToRow(7);
  Key(*grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->RowCount(), 9);
  EXPECT_EQ(grid->CellText(8, 0), "r3c0");
  EXPECT_EQ(grid->Row(), 8);
  EXPECT_TRUE(grid->IsRowEmpty(9));
  EXPECT_EQ(events, (std::vector<std::string>{"insert 7", "insert 8", "change"}));
}

TEST_F(ClipTest, rowsGoOnlyToGridsOfTheSameIdFittedToTheirColumns) {
  Mark(*grid, {1, 3});
  grid->RowRef(1)->Cells[2].Data = 9;
  Key(*grid, Qt::Key_C, Qt::ControlModifier);
  struct Case {
    int32_t id, cols;
    int32_t rows;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {5, 3, 3, {"insert 0", "insert 1", "change"}},
      {5, 2, 3, {"insert 0", "insert 1", "change"}},
      {5, 4, 3, {"insert 0", "insert 1", "change"}},
      // Another grid's rows still count as a paste.
      {6, 3, 1, {"change"}},
  };
  for (const Case& c : cases) {
    auto other = MakeGrid();
    Fill(*other, c.cols, 1);
    other->SetClipBoardId(c.id);
    events.clear();
    Listen(*other);
    // Rows paste only into a grid with the same id, their cells cut or padded to its column count;
    // a different id inserts nothing yet still fires change.
    other->PasteFromClipboard();
    EXPECT_EQ(other->RowCount(), c.rows) << c.id << " " << c.cols;
    EXPECT_EQ(events, c.events) << c.id << " " << c.cols;
    if (c.rows == 1) continue;
    EXPECT_EQ(other->CellText(0, 1), "r1c1");
    EXPECT_EQ(other->CellText(1, 0), "r3c0");
    EXPECT_EQ(other->RowRef(0)->Cells.size(), static_cast<std::size_t>(c.cols));
    // With 2 columns the third cell, holding Data 9, is dropped; with 4 the added cell has empty
    // text and Data 0.
    EXPECT_EQ(other->RowRef(0)->Cells[std::min(c.cols, 3) - 1].Data, c.cols > 2 ? 9 : 0);
    EXPECT_EQ(other->RowRef(0)->Cells[static_cast<std::size_t>(c.cols) - 1].Text,
              c.cols > 3 ? "" : QString("r1c%1").arg(c.cols - 1));
  }
}

TEST_F(ClipTest, theApplicationMayRefuseOrChangeEachPastedRow) {
  Mark(*grid, {1, 3});
  Key(*grid, Qt::Key_C, Qt::ControlModifier);
  // The handler sees each row before it is inserted: false skips it, and edits to the row are
  // kept.
  grid->OnPasteRow = [](TRow& row) {
    if (row->Cells[0].Text == "r1c0") return false;
    row->Cells[0].Text = "changed";
    return true;
  };
  Key(*grid, Qt::Key_V, Qt::ControlModifier);
  // The r1c0 row is refused and only the renamed r3c0 row goes in at row 0, which stays current.
  EXPECT_EQ(FirstColumn(*grid), (Names{"changed", "r0c0", "r1c0", "r2c0", "r3c0", "r4c0"}));
  EXPECT_EQ(grid->Row(), 0);

  // Every row refused: the grid stays as it is, yet the paste counts as a change.
  grid->OnPasteRow = [](TRow&) { return false; };
  grid->GoToRow(3);
  events.clear();
  Key(*grid, Qt::Key_V, Qt::ControlModifier);
  // When every row is refused nothing is inserted and the current row stays, yet change still
  // fires.
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(events, std::vector<std::string>{"change"});
}

TEST_F(ClipTest, cutCopiesThenDeletesTheMarkedRowsThatMayGo) {
  Mark(*grid, {0, 2, 4});
  grid->OnDeleteRowQuery = [](TRowGrid* sender, int32_t row) {
    return sender->CellText(row, 0) != "r2c0";
  };
  grid->SetReadOnly(true);
  // A read-only grid neither copies nor deletes on cut.
  Key(*grid, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(Clipboard()->text(), "before");
  grid->SetReadOnly(false);

  Key(*grid, Qt::Key_X, Qt::ControlModifier);
  // All three marked rows are copied, including r2c0, which the delete query then keeps; only r0
  // and r4 are deleted.
  EXPECT_EQ(Clipboard()->text(), "r0c0\tr0c1\tr0c2\nr2c0\tr2c1\tr2c2\nr4c0\tr4c1\tr4c2");
  EXPECT_EQ(FirstColumn(*grid), (Names{"r1c0", "r2c0", "r3c0"}));
  EXPECT_TRUE(Marked(*grid, 1));
  // The kept row r2c0, now at index 1, is still marked; row 3 is the blank row after the three
  // remaining rows and shows no text.
  EXPECT_FALSE(ShowsText(*grid, 3, 0));
}

TEST_F(ClipTest, aPayloadThatDoesNotAddUpInsertsNothingButCountsAsAPaste) {
  const QByteArray header = Int32(5) + Int32(3);
  const QByteArray record =
      Int32(0) + Text("a") + Int32(1) + Text("b") + Int32(2) + Text("c") + Int32(3);
  // Malformed blocks: empty, id only, a row count of 2 with one record, a record short one byte,
  // text without its terminating zero, and a huge row count; each leaves the rows alone but still
  // fires change.
  const std::vector<QByteArray> blocks = {
      QByteArray(),
      Int32(5),
      header + Int32(2) + record,
      header + Int32(1) + record.chopped(1),
      header + Int32(1) + Int32(0) + "abc",
      header + Int32(INT32_MAX) + record,
  };
  for (const QByteArray& block : blocks) {
    PutPrivate(block);
    events.clear();
    Key(*grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->RowCount(), 5) << block.toHex().toStdString();
    EXPECT_EQ(events, std::vector<std::string>{"change"}) << block.toHex().toStdString();
  }
  // The same header with one complete record inserts a row whose cells are "a", "b" and "c".
  PutPrivate(header + Int32(1) + record);
  Key(*grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->CellText(0, 2), "c");

  // Plain text is not a paste at all.
  QGuiApplication::clipboard()->setText("r9c0\tr9c1\tr9c2");
  events.clear();
  Key(*grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_TRUE(events.empty());
}

TEST_F(ClipTest, anOpenEditorTakesTheClipboardKeysForItsText) {
  Mark(*grid, {3});
  Click(*grid, CellCentre(*grid, 1, 1));
  // The second click opens the cell's line editor; while it is open, the clipboard calls work on
  // its selected text, not on the marked rows.
  Click(*grid, CellCentre(*grid, 1, 1));
  auto* edit = qobject_cast<QLineEdit*>(grid->Editor());
  ASSERT_TRUE(edit && edit->hasFocus());
  // In "r1c1" this selects "1c"; cutting leaves "r1", and pasting "+" at the cursor gives "r+1".
  edit->setSelection(1, 2);
  grid->CopyToClipboard();
  EXPECT_EQ(Clipboard()->text(), "1c");
  grid->CutToClipboard();
  EXPECT_EQ(edit->text(), "r1");
  QGuiApplication::clipboard()->setText("+");
  grid->PasteFromClipboard();
  EXPECT_EQ(edit->text(), "r+1");
  // The keys themselves reach the edit, not the grid.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard()->text(), "r+1");
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_TRUE(events.empty());

  // An editor that is not an edit control ignores them.
  QTest::keyClick(edit, Qt::Key_Escape);
  grid->OnCreateEdit = [](TRowGrid*, int32_t) { return new QPushButton("button"); };
  Click(*grid, CellCentre(*grid, 1, 1));
  ASSERT_TRUE(grid->Editing());
  grid->CopyToClipboard();
  grid->PasteFromClipboard();
  EXPECT_EQ(Clipboard()->text(), "r+1");
  EXPECT_EQ(grid->RowCount(), 5);
}
