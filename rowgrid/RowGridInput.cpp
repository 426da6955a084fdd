// Mouse and keyboard of the row grid: the current cell, marks, column borders, header
// clicks, navigation, and the keys that start editing and the row commands.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/Ansi.h"
#include "rowgrid/UC_RowGrid.h"

void TRowGrid::MouseToCell(int X, int Y, int32_t& Col, int32_t& Row) const {
  Row = RowAt(Y, FDefaultRowHeight, FTopRow);
  Col = ColumnAt(FModel.Columns(), X);
}

void TRowGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint widgetPos = event->position().toPoint();
  // The frame is not part of the grid: a press there, and its release, do nothing.
  FPressOutside = !ClientRect().contains(widgetPos);
  if (FPressOutside) {
    FSizing = false;
    return;
  }
  const QPoint p = ClientPos(widgetPos);
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  int32_t col, row;
  MouseToCell(p.x(), p.y(), col, row);
  if (event->button() == Qt::LeftButton) {
    if (row == -1) {
      HeaderMouseDown(p.x(), col);
    } else if (FModel.ValidRow(row)) {
      RowMouseDown(event->modifiers(), row, col);
    }
  }
  if (OnMouseDown) OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TRowGrid::HeaderMouseDown(int X, int32_t Col) {
  const auto border = FSizing ? BorderAt(FModel.Columns(), X) : std::nullopt;
  if (!border) {
    FSizing = false;
    FHeaderDownCol = Col;
    return;
  }
  // The line that follows the border is drawn by inversion, so drawing it again erases it.
  FSavedPenMode = Canvas().Pen.Mode;
  Canvas().Pen.Mode = TPenMode::Not;
  FSizingX = X;
  DrawSizingLine();
  FCol = *border;
}

void TRowGrid::DrawSizingLine() {
  Canvas().MoveTo(FSizingX, 0);
  Canvas().LineTo(FSizingX, ClientHeight());
}

void TRowGrid::RowMouseDown(Qt::KeyboardModifiers Shift, int32_t Row, int32_t Col) {
  FHeaderDownCol = -1;
  if (Shift & Qt::ControlModifier) {
    // The blank row cannot be marked.
    if (Row < RowTotal() - 1) {
      RowRef(Row)->Flags ^= RowMarkedFlag;
      PaintRow(Row);
    }
    return;
  }
  if (Col >= ColCount()) return;
  if (Row == FRow && Col == FCol) {
    ShowEditor();
  } else if (CanSelectCell(Row, Col)) {
    FCol = Col;
    if (Row != FRow) {
      SetRow(Row);
    } else {
      PaintRow(FRow);
    }
  }
}

void TRowGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint widgetPos = event->position().toPoint();
  const QPoint p = ClientPos(widgetPos);
  if (!(event->buttons() & Qt::LeftButton)) {
    FSizing = ClientRect().contains(widgetPos) && p.y() < FDefaultRowHeight &&
              BorderAt(FModel.Columns(), p.x()).has_value();
    setCursor(FSizing ? Qt::SplitHCursor : Qt::ArrowCursor);
  } else if (FSizing && !FPressOutside) {
    DrawSizingLine();
    FSizingX = ClampSizingX(FModel.Columns(), FCol, p.x());
    DrawSizingLine();
  }
  if (OnMouseMove) OnMouseMove(this, event->modifiers(), p.x(), p.y());
}

void TRowGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (FPressOutside) return;
  const QPoint p = ClientPos(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    if (FSizing) {
      EndBorderDrag();
    } else {
      HeaderClick(p.x(), p.y());
    }
  }
  if (OnMouseUp) OnMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
}

// The sizing stays on until the next move without the button.
void TRowGrid::EndBorderDrag() {
  DrawSizingLine();
  Canvas().Pen.Mode = FSavedPenMode;
  ApplyBorderDrag(FModel.Columns(), FCol, FSizingX, ClientWidth());
  LayoutColumns();
  Paint();
}

// A click counts when the button went down and up on the same header cell; clicking the
// column of the last sort again flips its direction.
void TRowGrid::HeaderClick(int X, int Y) {
  int32_t col, row;
  MouseToCell(X, Y, col, row);
  if (row != -1 || col != FHeaderDownCol) return;
  FSortDescending = FSortCol == col && !FSortDescending;
  SortRows(col);
  PaintHeader();
}

void TRowGrid::GoToRow(int32_t Row) {
  Row = std::clamp(Row, 0, RowTotal() - 1);
  bool scrolled = true;
  if (Row < FTopRow) {
    FTopRow = Row;
  } else if (Row >= FTopRow + FVisibleRows) {
    FTopRow = Row - std::max(FVisibleRows, 1) + 1;
  } else {
    scrolled = false;
  }
  if (scrolled) {
    Paint();
    UpdateScrollBar();
  }
  SetRow(Row);
}

namespace {

// The character that the key would type, as the system delivers it: Ctrl turns letters into
// control codes and types nothing else; Alt makes a menu or command key, which types
// nothing. Ctrl with Alt is the AltGr of some keyboards, which types its characters.
std::optional<QChar> TypedChar(const QKeyEvent* event) {
  if (event->text().isEmpty()) return std::nullopt;
  QChar ch = event->text().front();
  const auto mods = event->modifiers();
#ifndef Q_OS_MACOS  // there Alt is the Option key, which types characters
  if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) return std::nullopt;
#endif
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (!letter && ch.unicode() >= 0x20) return std::nullopt;
    ch = QChar(ch.unicode() & 0x1F);
  }
  return ch;
}

// Printable single-byte characters open the editor.
bool OpensEditor(QChar ch) {
  const std::string octet = Ansi::DepuisQString(QString(ch));
  const auto code = static_cast<unsigned char>(octet.front());
  if (code == '?' && ch != '?') return false;
  return code >= 32 && code != 127;
}

}  // namespace

void TRowGrid::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  const Qt::KeyboardModifiers shift = event->modifiers();
  if (OnKeyDown) OnKeyDown(this, key, shift);
  if (key != 0) {
    if (shift & Qt::ControlModifier) {
      CtrlKeyDown(key);
    } else {
      PlainKeyDown(key);
    }
  }
  if (auto ch = TypedChar(event)) {
    if (OnKeyPress) OnKeyPress(this, *ch);
    if (OpensEditor(*ch)) TypeToEdit(*ch);
  }
  // Every key is the grid's: arrows, Tab, Enter and Escape do not go on to the window.
  event->accept();
}

void TRowGrid::CtrlKeyDown(int Key) {
  switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_Home:
      GoToRow(0);
      break;
    case Qt::Key_PageDown:
    case Qt::Key_End:
      GoToRow(RowTotal() - 1);
      break;
    case Qt::Key_Up:
      if (FTopRow > 0) {
        --FTopRow;
        UpdateScrollBar();
        PaintRows();
      }
      break;
    case Qt::Key_Down:
      if (FTopRow + FVisibleRows < RowTotal()) {
        ++FTopRow;
        UpdateScrollBar();
        PaintRows();
      }
      break;
    case Qt::Key_C:
      CopyToClipboard();
      break;
    case Qt::Key_V:
      PasteFromClipboard();
      break;
    case Qt::Key_X:
      CutToClipboard();
      break;
    case Qt::Key_Y:
      if (!FReadOnly) DeleteRow(FRow);
      break;
    default:
      break;
  }
}

void TRowGrid::PlainKeyDown(int Key) {
  switch (Key) {
    case Qt::Key_Backspace:
      ShowEditor();
      if (QLineEdit* edit = EditControl()) edit->end(false);
      break;
    case Qt::Key_Left:
      StepCol(-1);
      break;
    case Qt::Key_Right:
      StepCol(1);
      break;
    case Qt::Key_Home:
      SeekCol(0, 1);
      break;
    case Qt::Key_End:
      SeekCol(ColCount() - 1, -1);
      break;
    case Qt::Key_Up:
      GoToRow(FRow - 1);
      break;
    case Qt::Key_Down:
      GoToRow(FRow + 1);
      break;
    case Qt::Key_PageUp:
      // First to the top of the page, then a page up.
      GoToRow(FRow == FTopRow ? FRow - FVisibleRows : FTopRow);
      break;
    case Qt::Key_PageDown: {
      const int32_t pageBottom = FTopRow + FVisibleRows - 1;
      GoToRow(FRow == pageBottom ? FRow + FVisibleRows : pageBottom);
      break;
    }
    case Qt::Key_Insert:
      if (!FReadOnly) InsertRow(FRow);
      break;
    case Qt::Key_Delete:
      DeleteKey();
      break;
    default:
      break;
  }
}

// Delete empties a cell through the editor, and deletes the row once the cell is empty.
void TRowGrid::DeleteKey() {
  if (FReadOnly || RowCount() < 2) return;
  if (CellText(FRow, FCol).isEmpty()) {
    DeleteRow(FRow);
    return;
  }
  ShowEditor();
  if (QLineEdit* edit = EditControl()) edit->clear();
}

// One full pass at most: when every column is refused, the current column stays.
void TRowGrid::StepCol(int Step) {
  const int32_t count = ColCount();
  int32_t col = FCol;
  for (int32_t i = 0; i < count; ++i) {
    col = (col + Step + count) % count;
    if (CanSelectCell(FRow, col)) {
      FCol = col;
      break;
    }
  }
  PaintRow(FRow);
}

// From one end of the row towards the other, up to its end.
void TRowGrid::SeekCol(int32_t From, int Step) {
  for (int32_t col = From; col >= 0 && col < ColCount(); col += Step) {
    if (CanSelectCell(FRow, col)) {
      FCol = col;
      break;
    }
  }
  PaintRow(FRow);
}

// A typed character replaces the cell's text; a space opens the editor on the text as it is.
void TRowGrid::TypeToEdit(QChar Key) {
  ShowEditor();
  QLineEdit* edit = EditControl();
  if (!edit) return;
  if (Key == ' ') {
    edit->setCursorPosition(0);
  } else {
    edit->setText(QString(Key));
    edit->setCursorPosition(1);
  }
}
