#pragma once

#include <functional>
#include <vector>

#include "platform/TSurface.h"

// A grid of cells that draws nothing by itself: every cell is painted by OnDrawCell on the
// grid's own surface. The first FixedCols columns and FixedRows rows are header strips.
// The current cell is always a non-fixed cell. A left press on a non-fixed cell makes it
// current and, while the button is held, the current cell follows the pointer over
// non-fixed cells; the release raises OnClick. The cell-moving keys move the current cell
// and raise OnClick. A press on a header, another button or the second press of a
// double-click raise nothing.
class TDrawGrid : public TSurface {
  Q_OBJECT
 public:
  explicit TDrawGrid(QWidget* parent = nullptr);

  int ColCount() const { return static_cast<int>(FColWidths.size()); }
  int RowCount() const { return static_cast<int>(FRowHeights.size()); }
  void SetSize(int colCount, int rowCount);
  int FixedCols = 1;
  int FixedRows = 1;
  int GridLineWidth = 0;

  // Sets every column (row) to the default; single columns (rows) may then differ.
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int DefaultColWidth() const { return FDefaultColWidth; }
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetColWidth(int col, int width);
  void SetRowHeight(int row, int height);
  int ColWidth(int col) const { return FColWidths[col]; }
  int RowHeight(int row) const { return FRowHeights[row]; }

  int Col() const { return FCol; }
  int Row() const { return FRow; }
  void SetCurrent(int col, int row);

  // The cell's rectangle in client pixels.
  TRect CellRect(int col, int row) const;
  // The cell under a client point; false (and -1, -1) outside every cell.
  bool MouseToCell(int x, int y, int& col, int& row) const;

  // The outer width minus the client width (and likewise for the height).
  int BorderAllowance() const { return 2 * frameWidth(); }

  // Marks the whole grid for repainting through OnDrawCell at the next paint.
  void Invalidate();
  // Repaints every cell now.
  void PaintAll();

  std::function<void(int col, int row, const TRect& rect)> OnDrawCell;
  std::function<void()> OnClick;
  // Pointer moves in client coordinates, with or without a button held.
  std::function<void(int x, int y)> OnMouseMove;

 protected:
  void BeforePaint() override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int ColLeft(int col) const;
  int RowTop(int row) const;
  bool IsSquare(int col, int row) const {
    return col >= FixedCols && col < ColCount() && row >= FixedRows && row < RowCount();
  }
  void Click() {
    if (OnClick) OnClick();
  }

  std::vector<int> FColWidths;
  std::vector<int> FRowHeights;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  int FCol = 1;
  int FRow = 1;
  bool FSelecting = false;
  bool FDirty = true;
};
