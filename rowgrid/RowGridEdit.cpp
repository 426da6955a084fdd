// The in-place editor, and the insertion and deletion of data rows.
#include <QFocusEvent>
#include <QKeyEvent>
#include <climits>

#include "rowgrid/UC_RowGrid.h"

TRowGridEdit::TRowGridEdit(TRowGrid* Grid) : QLineEdit(Grid), FOwnerGrid(Grid) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Grid->FColorEditor);
  setPalette(colours);
}

void TRowGridEdit::focusInEvent(QFocusEvent* event) {
  // Back from the edit's own context menu, the same edit goes on.
  if (event->reason() == Qt::PopupFocusReason || !FOwnerGrid) {
    QLineEdit::focusInEvent(event);
    return;
  }
  TRowGrid& grid = *FOwnerGrid;
  FOldText = grid.CellText(grid.FRow, grid.FCol);
  if (grid.OnEnterEdit) grid.OnEnterEdit(&grid, grid.FRow, grid.FCol, FOldText);
  setText(FOldText);
  // Entering selects nothing, whatever brought the focus.
  QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
  QLineEdit::focusInEvent(&plain);
}

void TRowGridEdit::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason && FOwnerGrid) {
    TRowGrid& grid = *FOwnerGrid;
    Validate();
    if (grid.OnExitEdit) grid.OnExitEdit(&grid, grid.FRow, grid.FCol);
    hide();
    // When the window lost the focus, it must come back to the grid, not to a hidden edit.
    if (window()->focusWidget() == this) grid.setFocus(Qt::OtherFocusReason);
  }
  QLineEdit::focusOutEvent(event);
}

void TRowGridEdit::Validate() {
  TRowGrid& grid = *FOwnerGrid;
  QString newText = text();
  if (newText == FOldText) return;
  const int32_t row = grid.FRow, col = grid.FCol;
  TDataRowGuard keep(grid);
  if (grid.OnValidEdit) grid.OnValidEdit(&grid, row, col, newText);
  if (newText == FOldText) return;
  grid.SetDataRow(row);
  grid.FModel.StoreCell(col, newText);
  grid.PaintCell(row, col);
  grid.DoChange();
  grid.CheckAppendRow();
}

void TRowGridEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      setText(FOldText);
      [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (FOwnerGrid) FOwnerGrid->setFocus(Qt::OtherFocusReason);
      break;
    default:
      QLineEdit::keyPressEvent(event);
      break;
  }
  // Keys the edit has no use for end here: the grid must not move under an open edit.
  event->accept();
}

bool TRowGrid::Editing() const {
  return FEditor && !FEditor->isHidden();
}

QLineEdit* TRowGrid::EditControl() const {
  return Editing() ? qobject_cast<QLineEdit*>(FEditor.data()) : nullptr;
}

void TRowGrid::ShowEditor() {
  if (FReadOnly) return;
  if (OnCreateEdit) {
    QWidget* created = OnCreateEdit(this, FCol);
    if (created && created != FEditor) {
      if (FEditor) {
        FEditor->hide();
        FEditor->deleteLater();
      }
      FEditor = created;
    }
  }
  if (!FEditor) FEditor = new TRowGridEdit(this);
  if (FEditor->parentWidget() != this) FEditor->setParent(this);
  PlaceEditor();
  FEditor->show();
  FEditor->raise();
  FEditor->setFocus(Qt::OtherFocusReason);
}

// The editor covers the cell with its grid lines. On the row just above the first shown row
// it would cover the header, so it goes out of sight instead.
void TRowGrid::PlaceEditor() {
  if (!FEditor) return;
  const TRect rect = CellRect(FRow, FCol);
  const int32_t top = rect.Top == 0 ? -FDefaultRowHeight : rect.Top;
  const QPoint origin = ClientRect().topLeft();
  FEditor->setGeometry(origin.x() + rect.Left, origin.y() + top, rect.Width(), FDefaultRowHeight);
}

// A position beyond the blank row would leave a data row, or the given block, as the last
// row, which must stay blank: it counts as the blank row's position.
void TRowGrid::InsertRowData(int32_t Row, std::unique_ptr<TRowBlock> Block) {
  Row = std::clamp(Row, 0, RowTotal() - 1);
  ResizeRows(RowCount() + 1);
  if (Row <= FRow) ++FRow;
  if (Row < RowTotal() - 1) MoveRow(RowTotal() - 1, Row);
  if (Block) FModel.ReplaceRow(Row, std::move(Block));
  if (OnInsertRow) OnInsertRow(this, Row);
  // The current row keeps its index, so a row inserted there becomes the current row.
  if (Row <= FRow) SetRow(FRow - 1);
}

void TRowGrid::InsertRow(int32_t Row) {
  InsertRowData(Row);
  RowsChanged(Row);
}

void TRowGrid::DeleteRow(int32_t Row) {
  if (Row < 0 || Row >= RowTotal() - 1) return;
  if (!IsRowEmpty(Row) && OnDeleteRowQuery && !OnDeleteRowQuery(this, Row)) return;
  if (OnDeleteRow) OnDeleteRow(this, Row);
  if (Row < FRow) --FRow;
  if (Row < RowTotal() - 2) MoveRow(Row, RowTotal() - 2);
  ResizeRows(RowCount() - 1);
  RowsChanged(Row);
}

// The rows from FirstRow on are not what they were, and their number has changed.
void TRowGrid::RowsChanged(int32_t FirstRow) {
  UpdateScrollBar();
  DoChange();
  PaintRowRange(FirstRow, INT32_MAX);
}
