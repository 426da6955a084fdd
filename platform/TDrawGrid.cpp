/*
 * Keeps one width per column and one height per row, and lays cells out by summing them with
 * GridLineWidth between. It paints lazily: Invalidate only sets FDirty and schedules a paint, and
 * BeforePaint then repaints every cell through OnDrawCell. Mouse and key handlers move the current
 * cell within the non-fixed cells and raise OnClick through Click.
 */
#include "platform/TDrawGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/Couleurs.h"

TDrawGrid::TDrawGrid(QWidget* parent) : TSurface(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  SetSize(5, 5);
}

void TDrawGrid::SetSize(int colCount, int rowCount) {
  // Counts below 1 become 1, and every column and row goes back to the default size, losing
  // earlier SetColWidth and SetRowHeight calls.
  FColWidths.assign(static_cast<std::size_t>(std::max(colCount, 1)), FDefaultColWidth);
  FRowHeights.assign(static_cast<std::size_t>(std::max(rowCount, 1)), FDefaultRowHeight);
  // The current cell is clamped into the new range: with 5 columns and FCol 7, it becomes 4.
  FCol = std::min(std::max(FCol, FixedCols), ColCount() - 1);
  FRow = std::min(std::max(FRow, FixedRows), RowCount() - 1);
  Invalidate();
}

void TDrawGrid::SetDefaultColWidth(int width) {
  FDefaultColWidth = width;
  FColWidths.assign(FColWidths.size(), width);
  Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int height) {
  FDefaultRowHeight = height;
  FRowHeights.assign(FRowHeights.size(), height);
  Invalidate();
}

void TDrawGrid::SetColWidth(int col, int width) {
  FColWidths[static_cast<std::size_t>(col)] = width;
  Invalidate();
}

void TDrawGrid::SetRowHeight(int row, int height) {
  FRowHeights[static_cast<std::size_t>(row)] = height;
  Invalidate();
}

void TDrawGrid::SetCurrent(int col, int row) {
  // Anything other than a non-fixed cell is ignored; it neither repaints nor raises OnClick.
  if (!IsSquare(col, row)) return;
  FCol = col;
  FRow = row;
}

int TDrawGrid::ColLeft(int col) const {
  int x = 0;
  // Each column before this one adds its width and one grid line: widths of 64 and a line of 1 put
  // column 2 at 130.
  for (int c = 0; c < col; ++c) x += FColWidths[static_cast<std::size_t>(c)] + GridLineWidth;
  return x;
}

int TDrawGrid::RowTop(int row) const {
  int y = 0;
  for (int r = 0; r < row; ++r) y += FRowHeights[static_cast<std::size_t>(r)] + GridLineWidth;
  return y;
}

TRect TDrawGrid::CellRect(int col, int row) const {
  const int left = ColLeft(col), top = RowTop(row);
  return {left, top, left + ColWidth(col), top + RowHeight(row)};
}

bool TDrawGrid::MouseToCell(int x, int y, int& col, int& row) const {
  col = row = -1;
  for (int c = 0; c < ColCount(); ++c) {
    for (int r = 0; r < RowCount(); ++r) {
      // A linear scan over all cells; points on grid lines lie in no CellRect and find nothing.
      if (CellRect(c, r).Contains(x, y)) {
        col = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

void TDrawGrid::Invalidate() {
  FDirty = true;
  update();
}

void TDrawGrid::PaintAll() {
  FDirty = false;
  // What lies right of and below the cells shows the grid's colour.
  Canvas().Brush = {Couleurs::clWindow(), TBrushStyle::Solid};
  Canvas().FillRect({0, 0, ClientWidth(), ClientHeight()});
  if (!OnDrawCell) return;
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < ColCount(); ++c) OnDrawCell(c, r, CellRect(c, r));
  }
}

void TDrawGrid::BeforePaint() {
  if (FDirty) PaintAll();
}

void TDrawGrid::resizeEvent(QResizeEvent* event) {
  TSurface::resizeEvent(event);
  // The resized image keeps only its old pixels, so the cells must be drawn again at the next
  // paint.
  FDirty = true;
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
  // Any press ends a drag, so a right press while the left button is held cancels its OnClick.
  FSelecting = false;
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint p = ClientPos(event->position().toPoint());
  int col, row;
  if (!MouseToCell(p.x(), p.y(), col, row) || !IsSquare(col, row)) return;
  SetCurrent(col, row);
  FSelecting = true;
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = ClientPos(event->position().toPoint());
  if (FSelecting) {
    int col, row;
    // During a drag the current cell follows the pointer, and OnClick waits for the release.
    if (MouseToCell(p.x(), p.y(), col, row) && IsSquare(col, row)) SetCurrent(col, row);
  }
  if (OnMouseMove) OnMouseMove(p.x(), p.y());
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FSelecting) return;
  FSelecting = false;
  Click();
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent*) {
  // Qt delivers the second press of a double-click here rather than to mousePressEvent; clearing
  // FSelecting makes its release raise nothing.
  FSelecting = false;
}

void TDrawGrid::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const int firstCol = FixedCols, lastCol = ColCount() - 1;
  const int firstRow = FixedRows, lastRow = RowCount() - 1;
  int col = FCol, row = FRow;
  switch (event->key()) {
    case Qt::Key_Left:
      col = std::max(firstCol, col - 1);
      break;
    case Qt::Key_Right:
      col = std::min(lastCol, col + 1);
      break;
    case Qt::Key_Up:
      row = std::max(firstRow, row - 1);
      break;
    case Qt::Key_Down:
      row = std::min(lastRow, row + 1);
      break;
    case Qt::Key_PageUp:
      row = firstRow;
      break;
    case Qt::Key_PageDown:
      row = lastRow;
      break;
    case Qt::Key_Home:
      col = firstCol;
      if (ctrl) row = firstRow;
      break;
    case Qt::Key_End:
      col = lastCol;
      if (ctrl) row = lastRow;
      break;
    default:
      // Other keys go to the base class and leave the current cell alone.
      TSurface::keyPressEvent(event);
      return;
  }
  // A key that cannot move, such as Left on the first non-fixed column, raises nothing.
  if (col == FCol && row == FRow) return;
  SetCurrent(col, row);
  Click();
}
