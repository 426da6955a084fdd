// The grid's in-place editor under real mouse and key events.
#include <QLineEdit>
#include <QScrollBar>
#include <optional>
#include <stdexcept>

#include "tests/rowgrid/GridFixture.h"

namespace {

// Each test starts from a focused grid of 3 columns and 5 data rows, whose cells read like r2c1
// for row 2, column 1, with every edit handler logging into events.
class EditTest : public GridTest {
 protected:
  // Handler calls in the order they happened, as Event writes them, with the validated text added
  // for valid and a bare change entry for OnChange.
  std::vector<std::string> events;
  std::optional<QString> startText;  // what OnEnterEdit makes of the cell's text
  bool dropInValid = false;          // OnValidEdit sets the text back

  void SetUp() override {
    GridTest::SetUp();
    Fill(*grid, 3, 5);
    Listen(*grid);
    Focus(*grid);
  }

  void Listen(TRowGrid& g) {
    g.OnEnterEdit = [this](TRowGrid*, int32_t r, int32_t c, QString& text) {
      events.push_back(Event("enter", r, c));
      // Left unset, the editor starts on the cell's own text; set, it replaces that text before
      // the editor shows it.
      if (startText) text = *startText;
    };
    g.OnValidEdit = [this](TRowGrid* sender, int32_t r, int32_t c, QString& text) {
      events.push_back(Event("valid", r, c) + " " + text.toStdString());
      // Setting the text back to the editor's OldText makes the validated text equal the old one,
      // which the dropped-by-validation case expects to store nothing and report no change.
      if (dropInValid) text = qobject_cast<TRowGridEdit*>(sender->Editor())->OldText();
    };
    g.OnExitEdit = [this](TRowGrid*, int32_t r, int32_t c) {
      events.push_back(Event("exit", r, c));
    };
    g.OnChange = [this](TRowGrid*) { events.push_back("change"); };
  }
  static std::string Event(const char* what, int32_t r, int32_t c) {
    // For example Event("enter", 2, 1) gives "enter 2 1".
    return std::string(what) + " " + std::to_string(r) + " " + std::to_string(c);
  }

  // Clicks the cell until the editor opens on it.
  static TRowGridEdit* Open(TRowGrid& g, int32_t row, int32_t col) {
    // A click on a cell that is not current only makes it current, so it takes a second click on
    // the current cell to open the editor; the cast gives null when the editor is not a
    // TRowGridEdit.
    if (g.Row() != row || g.Col() != col) Click(g, CellCentre(g, row, col));
    Click(g, CellCentre(g, row, col));
    return qobject_cast<TRowGridEdit*>(g.Editor());
  }
  static QRect CellArea(const TRowGrid& g, int32_t row, int32_t col) {
    const TRect cell = g.CellRect(row, col);
    // The editor's expected place: the cell's top-left corner in widget coordinates, the cell's
    // width and the height of one default row.
    return QRect(At(g, cell.Left, cell.Top), QSize(cell.Width(), g.DefaultRowHeight()));
  }
};

}  // namespace

TEST_F(EditTest, opensOverTheCurrentCellInItsOwnColourWithNothingSelected) {
  TRowGridEdit* edit = Open(*grid, 2, 1);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(grid->Editing());
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->OwnerGrid(), grid.get());
  EXPECT_EQ(edit->text(), "r2c1");
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(edit->geometry(), CellArea(*grid, 2, 1));
  const QImage look = edit->grab().toImage();
  // A pixel four in from the right edge, halfway down, is sampled for the editor's background
  // colour.
  EXPECT_EQ(look.pixelColor(look.width() - 4, look.height() / 2), QColor(255, 192, 192));
  EXPECT_EQ(events, std::vector<std::string>{"enter 2 1"});

  // The same editor serves the next edit.
  QTest::keyClick(edit, Qt::Key_Escape);
  // Escape closes the edit, and opening another cell must hand back the very same editor object.
  EXPECT_EQ(Open(*grid, 3, 2), edit);
}

TEST_F(EditTest, enterStoresOnlyARealChangeAndEscapeDropsIt) {
  struct Case {
    const char* name;
    std::optional<QString> start;
    bool drop;
    const char* typed;
    Qt::Key key;
    QString cell;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"typed",
       {},
       false,
       "xy",
       Qt::Key_Return,
       "r2c1xy",
       {"enter 2 1", "valid 2 1 r2c1xy", "change", "exit 2 1"}},
      {"keypad enter",
       {},
       false,
       "z",
       Qt::Key_Enter,
       "r2c1z",
       {"enter 2 1", "valid 2 1 r2c1z", "change", "exit 2 1"}},
      {"escape", {}, false, "xy", Qt::Key_Escape, "r2c1", {"enter 2 1", "exit 2 1"}},
      {"unchanged", {}, false, "", Qt::Key_Return, "r2c1", {"enter 2 1", "exit 2 1"}},
      {"dropped by validation",
       {},
       true,
       "xy",
       Qt::Key_Return,
       "r2c1",
       {"enter 2 1", "valid 2 1 r2c1xy", "exit 2 1"}},
      // The changed starting text is also the reference: showing it is no change.
      {"start changed", "start", false, "", Qt::Key_Return, "r2c1", {"enter 2 1", "exit 2 1"}},
      {"start changed, typed",
       "start",
       false,
       "!",
       Qt::Key_Return,
       "start!",
       {"enter 2 1", "valid 2 1 start!", "change", "exit 2 1"}},
  };
  // Each case restores r2c1, since earlier cases change it, and moves the data row to 4 so the
  // check below can show that editing row 2 leaves the data row where it was.
  for (const Case& c : cases) {
    grid->SetDataRow(2);
    grid->SetCell(1, "r2c1");
    grid->SetDataRow(4);
    events.clear();
    startText = c.start;
    dropInValid = c.drop;
    TRowGridEdit* edit = Open(*grid, 2, 1);
    ASSERT_NE(edit, nullptr) << c.name;
    // The editor starts with the handler's text when a case supplies one, otherwise with r2c1.
    EXPECT_EQ(edit->text(), c.start.value_or("r2c1")) << c.name;
    QTest::keyClicks(edit, c.typed);
    QTest::keyClick(edit, c.key);
    EXPECT_FALSE(grid->Editing()) << c.name;
    EXPECT_TRUE(grid->hasFocus()) << c.name;
    EXPECT_EQ(grid->CellText(2, 1), c.cell) << c.name;
    EXPECT_EQ(events, c.events) << c.name;
    EXPECT_EQ(grid->DataRowRef(), grid->RowRef(4)) << c.name;
    // In none of these cases does the row count move from 5.
    EXPECT_EQ(grid->RowCount(), 5) << c.name;
  }
}

TEST_F(EditTest, fillingTheBlankRowAppendsANewBlankRow) {
  // Row 5 is the blank row after the five data rows; a typed letter opens the editor on its first
  // column, and storing text there makes it a data row: the count goes from 5 to 6, row 6 is empty
  // and the cursor stays on row 5.
  grid->GoToRow(5);
  QTest::keyClick(grid.get(), 'z');
  ASSERT_TRUE(grid->Editing());
  QTest::keyClick(grid->Editor(), Qt::Key_Return);
  EXPECT_EQ(grid->CellText(5, 0), "z");
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Row(), 5);
  EXPECT_TRUE(grid->IsRowEmpty(6));
  EXPECT_EQ(events.front(), "enter 5 0");
  EXPECT_EQ(events.back(), "exit 5 0");
  EXPECT_NE(std::find(events.begin(), events.end(), "change"), events.end());
}

TEST_F(EditTest, losingTheFocusInAnyWayEndsTheEdit) {
  // A click on another cell: the text is stored, then that cell becomes current.
  TRowGridEdit* edit = Open(*grid, 1, 0);
  QTest::keyClicks(edit, "+");
  // The click lands on another cell while the editor has the focus; the typed text is stored
  // before the cursor moves to row 3.
  Click(*grid, CellCentre(*grid, 3, 2));
  EXPECT_EQ(grid->CellText(1, 0), "r1c0+");
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->Row(), 3);

  // Another window: the text is stored, and the grid has the focus when the window is back.
  edit = Open(*grid, 3, 2);
  QTest::keyClicks(edit, "-");
  QWidget other;
  other.show();
  other.activateWindow();
  // Activating another window takes the focus from the editor, which is enough to store r3c2- and
  // end the edit.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(grid->CellText(3, 2), "r3c2-");
  EXPECT_FALSE(grid->Editing());
  grid->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
  // On return the focus goes to the grid itself, and the last event logged is the exit from row 3,
  // column 2.
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(events.back(), "exit 3 2");
}

TEST_F(EditTest, nothingOpensOnAReadOnlyGrid) {
  grid->SetReadOnly(true);
  // Open clicks twice on cell 1,1 and a letter is typed, yet no editor is made and no handler is
  // called.
  Open(*grid, 1, 1);
  QTest::keyClick(grid.get(), 'x');
  EXPECT_EQ(grid->Editor(), nullptr);
  EXPECT_TRUE(events.empty());
}

TEST_F(EditTest, theEditorFollowsItsCellAndHidesRatherThanCoverTheHeader) {
  auto g = MakeGrid();
  // A fresh grid of 20 data rows, so that it can scroll, unlike the fixture's grid of 5.
  Fill(*g, 3, 20);
  Focus(*g);
  TRowGridEdit* edit = Open(*g, 2, 1);
  ASSERT_NE(edit, nullptr);
  // Two single steps down leave row 2 on screen, and the editor moves with its cell each time.
  for (int top = 1; top <= 2; ++top) {
    g->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(g->TopRow(), top);
    EXPECT_EQ(edit->geometry(), CellArea(*g, 2, 1)) << top;
  }
  g->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // At top row 3, row 2 is above the first shown row; the editor is expected one default row
  // higher than CellArea gives, with its bottom above ClientRect's top, so it lies wholly above
  // the client area.
  EXPECT_EQ(edit->geometry(), CellArea(*g, 2, 1).translated(0, -g->DefaultRowHeight()));
  EXPECT_LT(edit->geometry().bottom(), g->ClientRect().top());

  g->ScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  // Scrolling back and widening the grid by 90 pixels puts the editor back over the cell, still
  // with the focus.
  g->resize(g->width() + 90, g->height());
  EXPECT_EQ(edit->geometry(), CellArea(*g, 2, 1));
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(EditTest, aSuppliedEditorReplacesTheOldOneUnlessItIsTheSame) {
  QPointer<TRowGridEdit> own = Open(*grid, 1, 1);
  // The grid's own editor is opened and closed first, so there is an old editor to replace.
  QTest::keyClick(own, Qt::Key_Escape);

  QPointer<QLineEdit> supplied = new QLineEdit("own text");
  grid->OnCreateEdit = [&](TRowGrid*, int32_t) { return supplied.data(); };
  events.clear();
  QTest::keyClick(grid.get(), Qt::Key_Space);
  EXPECT_EQ(grid->Editor(), supplied);
  EXPECT_EQ(supplied->parentWidget(), grid.get());
  EXPECT_TRUE(supplied->hasFocus());
  // The replaced editor goes through deferred deletion, so posted deletions are run before
  // checking that the QPointer has gone null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(own.isNull());

  // Another control than the grid's own edit is only shown: no events, nothing stored.
  QTest::keyClicks(supplied, "typed");
  Click(*grid, CellCentre(*grid, 2, 2));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(grid->CellText(1, 1), "r1c1");

  // Handing over the current editor again keeps it.
  supplied->hide();
  Open(*grid, 2, 2);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(supplied.isNull());
  EXPECT_TRUE(grid->Editing());
}

TEST_F(EditTest, aValidationThatThrowsLeavesTheCellAndTheCursorAsTheyWere) {
  // An edit of the grid's own kind, whose loss of focus the test brings about directly.
  struct Probe : TRowGridEdit {
    using TRowGridEdit::TRowGridEdit;
    // Calling focusOutEvent directly lets the exception from OnValidEdit reach EXPECT_THROW
    // instead of passing through Qt's event dispatch.
    void LoseFocus() {
      QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
      focusOutEvent(&out);
    }
  };
  Probe* probe = nullptr;
  // Every editor the grid asks for is a Probe, kept in probe so the test can reach it.
  grid->OnCreateEdit = [&](TRowGrid* sender, int32_t) { return probe = new Probe(sender); };
  grid->OnValidEdit = [](TRowGrid* sender, int32_t, int32_t, QString&) {
    // The handler moves the data row to 0 before throwing; the test expects the grid to undo that
    // and leave the cell unchanged.
    sender->SetDataRow(0);
    throw std::runtime_error("refused");
  };
  Open(*grid, 2, 1);
  ASSERT_NE(probe, nullptr);
  QTest::keyClicks(probe, "xy");
  // Data row 4 is the known state that must come back after the throw.
  grid->SetDataRow(4);
  EXPECT_THROW(probe->LoseFocus(), std::runtime_error);
  EXPECT_EQ(grid->CellText(2, 1), "r2c1");
  EXPECT_EQ(grid->DataRowRef(), grid->RowRef(4));
  EXPECT_EQ(grid->DataRow(), 4);
  // Clearing the throwing handler keeps any later focus change, such as during the grid's
  // teardown, from calling it.
  grid->OnValidEdit = {};
}
