// Drawing, column layout and vertical scrolling of the row grid.
#include <QCoreApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <climits>

#include "platform/Couleurs.h"
#include "rowgrid/UC_RowGrid.h"

// PlaceScrollBar sets the client margins before SizeChanged reads the client size.
void TRowGrid::resizeEvent(QResizeEvent* event) {
  TSurface::resizeEvent(event);
  PlaceScrollBar();
  SizeChanged();
}

// Everything that depends on the client size is computed again, then all is drawn.
void TRowGrid::SizeChanged() {
  FVisibleRows = VisibleRowsFor(ClientHeight(), FDefaultRowHeight);
  // A taller client moves the top row up so that no space is left below the last row. Example: 50
  // rows, 20 visible and top 40 make the top 30.
  if (FTopRow >= RowTotal() - FVisibleRows) FTopRow = std::max(0, RowTotal() - FVisibleRows);
  UpdateScrollBar();
  LayoutColumns();
  if (Editing()) PlaceEditor();
  Paint();
}

// The bar sits inside the frame at the right, outside the client area, as a system scroll
// bar does.
void TRowGrid::PlaceScrollBar() {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScrollBar);
  const QRect inside = contentsRect();
  FScrollBar->setGeometry(inside.right() + 1 - extent, inside.top(), extent, inside.height());
  // The right margin exists only while the bar is shown; otherwise the columns are laid out over
  // the whole width.
  SetClientMargins(QMargins(0, 0, FScrollBar->isHidden() ? 0 : extent, 0));
}

// The bar shows only when some row does not fit; showing or hiding it changes the client
// width, which lays the columns out again.
void TRowGrid::UpdateScrollBar() {
  FScrollBar->setRange(0, std::max(0, RowTotal() - FVisibleRows));
  // The page step stays at least 1 even when no full row fits.
  FScrollBar->setPageStep(std::max(FVisibleRows, 1));
  FScrollBar->setSingleStep(1);
  FScrollBar->setValue(FTopRow);
  const bool needed = FVisibleRows < RowTotal();
  // Returns when the visibility already matches. Otherwise the nested SizeChanged calls this
  // again, and since the margin changes only the width, FVisibleRows and needed stay the same and
  // that call returns here.
  if (needed != FScrollBar->isHidden()) return;
  FScrollBar->setVisible(needed);
  PlaceScrollBar();
  SizeChanged();
}

void TRowGrid::ScrollBarAction(int Action) {
  switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd:
      VScroll(TScrollCode::LineDown);
      break;
    case QAbstractSlider::SliderSingleStepSub:
      VScroll(TScrollCode::LineUp);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      VScroll(TScrollCode::PageDown);
      break;
    case QAbstractSlider::SliderPageStepSub:
      VScroll(TScrollCode::PageUp);
      break;
    case QAbstractSlider::SliderToMinimum:
      VScroll(TScrollCode::Top);
      break;
    case QAbstractSlider::SliderToMaximum:
      VScroll(TScrollCode::Bottom);
      break;
    case QAbstractSlider::SliderMove:
      // A thumb drag asks for the bar's slider position as the new top row.
      VScroll(TScrollCode::ThumbTrack, FScrollBar->sliderPosition());
      break;
    default:
      // Other actions leave the bar's position as it is.
      return;
  }
  // The bar applies its own position after this; it must be ours.
  FScrollBar->setSliderPosition(FTopRow);
}

void TRowGrid::VScroll(TScrollCode Code, int32_t Pos) {
  const auto target = ScrollTarget(Code, Pos, FTopRow, FVisibleRows, RowTotal());
  // EndScroll gives no target, so nothing changes.
  if (!target) return;
  SetTopRow(*target);
  if (Editing()) PlaceEditor();
}

void TRowGrid::wheelEvent(QWheelEvent* event) {
  if (FScrollBar->isHidden()) {
    // An ignored wheel event goes on to the parent widget, so an enclosing widget can take it when
    // the grid has nothing to scroll.
    event->ignore();
    return;
  }
  QCoreApplication::sendEvent(FScrollBar, event);
}

void TRowGrid::SetTopRow(int32_t N) {
  // Clamping comes after this comparison, and the header is not repainted because only the rows
  // move.
  if (N == FTopRow) return;
  FTopRow = ClampTopRow(N, RowTotal(), FVisibleRows);
  UpdateScrollBar();
  PaintRows();
}

void TRowGrid::LayoutColumns() {
  ::LayoutColumns(FModel.Columns(), ClientWidth());
}

void TRowGrid::focusInEvent(QFocusEvent* event) {
  TSurface::focusInEvent(event);
  // The current cell is repainted so that DrawCell adds or removes its focus rectangle according
  // to hasFocus.
  PaintCell(FRow, FCol);
}

void TRowGrid::focusOutEvent(QFocusEvent* event) {
  TSurface::focusOutEvent(event);
  PaintCell(FRow, FCol);
}

void TRowGrid::Paint() {
  PaintHeader();
  PaintRows();
}

void TRowGrid::PaintRows() {
  // INT32_MAX lies past any row, so the area below the last row is always cleared.
  PaintRowRange(FTopRow, INT32_MAX);
}

void TRowGrid::PaintRowRange(int32_t First, int32_t Last) {
  // Rows above the screen are skipped; rows beyond the last shown one are cut by lastDrawn.
  First = std::max(First, FTopRow);
  if (First > Last) return;
  TCanvas& canvas = Canvas();
  canvas.Pen.Color = Couleurs::clSilver();
  const int32_t H = FDefaultRowHeight;
  const auto& cols = FModel.Columns();
  // The + 1 skips the header row. Example: TopRow 10, First 12 and height 20 give y = 60.
  int32_t y = (First - FTopRow + 1) * H;
  // FTopRow + FVisibleRows is the row cut by the bottom edge, drawn as far as it shows; RowTotal -
  // 1 is the blank row.
  const int32_t lastDrawn = std::min({Last, FTopRow + FVisibleRows, RowTotal() - 1});
  for (int32_t r = First; r <= lastDrawn; ++r, y += H) {
    const int32_t bottom = y + H - 1;
    int32_t x0 = 0;
    for (int32_t c = 0; c < ColCount(); ++c) {
      // The vertical grid line is drawn on the column's last pixel, Right - 1, and the next cell
      // starts at Right.
      const int32_t e = cols[static_cast<std::size_t>(c)].Right - 1;
      canvas.MoveTo(e, y);
      canvas.LineTo(e, bottom);
      DrawCell(r, c, {x0, y, e, bottom});
      x0 = e + 1;
    }
    canvas.MoveTo(0, bottom);
    canvas.LineTo(ClientWidth(), bottom);
  }
  // Clears what lies below the last row, for instance after rows were removed.
  if (lastDrawn < Last) {
    canvas.Brush = {Couleurs::clWindow(), TBrushStyle::Solid};
    canvas.FillRect({0, y, ClientWidth(), ClientHeight()});
  }
}

void TRowGrid::PaintCell(int32_t Row, int32_t Col) {
  // The same rows PaintRowRange draws, from the top row to the one cut by the bottom edge.
  if (Row < FTopRow || Row > std::min(FTopRow + FVisibleRows, RowTotal() - 1)) return;
  if (Col < 0 || Col >= ColCount()) return;
  TRect rect = CellRect(Row, Col);
  // Brings the right side to Right - 1, the rectangle PaintRowRange passes for the same cell.
  rect.Right -= 1;
  DrawCell(Row, Col, rect);
}

TRect TRowGrid::CellRect(int32_t Row, int32_t Col) const {
  // The bottom, top + height - 1, is the pixel row of the horizontal grid line.
  const int32_t top = (Row - FTopRow + 1) * FDefaultRowHeight;
  const auto& cols = FModel.Columns();
  return {ColumnLeft(cols, Col), top, cols[static_cast<std::size_t>(Col)].Right,
          top + FDefaultRowHeight - 1};
}

void TRowGrid::CopyFontToCanvas() {
  Canvas().Font = font();
  Canvas().FontColor = Couleurs::clWindowText();
}

// The current row's colours take precedence over the mark; the parity is that of the row's
// index in the whole list, not of its place on screen.
QColor TRowGrid::CellColour(int32_t Row, int32_t Col) const {
  if (Row == FRow) return Col == FCol ? FColorCurCell : FColorCurRow;
  // RowRef is null for an invalid row, which then takes its parity colour.
  const TRow row = RowRef(Row);
  if (row && (row->Flags & RowMarkedFlag)) return FColorMarkedRow;
  return Row % 2 ? FColorOddRow : FColorEvenRow;
}

void TRowGrid::DrawCell(int32_t Row, int32_t Col, const TRect& Rect) {
  TCanvas& canvas = Canvas();
  CopyFontToCanvas();
  canvas.Brush = {CellColour(Row, Col), TBrushStyle::Solid};
  TDataRowGuard keep(*this);
  // The data cursor is pointed at the drawn row so that GetCell and the OnGetCellFormat handler
  // read that row.
  SetDataRow(Row);
  TDrawCellInfo infos{Row, Col, GetCell(Col), canvas.Brush, canvas.Font, canvas.FontColor};
  if (OnGetCellFormat) OnGetCellFormat(this, infos);

  const int32_t width = Rect.Width(), textWidth = canvas.TextWidth(infos.Text);
  // HAlign 1 aligns right and 2 centres; any other value aligns left, with a 2-pixel margin except
  // when centring. Example: width 100 and text width 40 give 58, 30 or 2. VAlign works the same
  // way but keeps no margin at the bottom.
  const int32_t dx = infos.HAlign == 1   ? width - 2 - textWidth
                     : infos.HAlign == 2 ? (width - textWidth) / 2
                                         : 2;
  const int32_t height = Rect.Height(), textHeight = canvas.TextHeight(infos.Text);
  const int32_t dy = infos.VAlign == 1   ? height - textHeight
                     : infos.VAlign == 2 ? (height - textHeight) / 2
                                         : 2;
  canvas.TextRect(Rect, Rect.Left + dx, Rect.Top + dy, infos.Text);
  // Only the current cell of a focused grid gets the focus rectangle.
  if (hasFocus() && Row == FRow && Col == FCol) canvas.DrawFocusRect(Rect);
}

void TRowGrid::PaintHeader() {
  TCanvas& canvas = Canvas();
  CopyFontToCanvas();
  canvas.Brush = {FColorHeader, TBrushStyle::Solid};
  TRect rect{0, 0, 0, FDefaultRowHeight};
  for (int32_t c = 0; c < ColCount(); ++c) {
    const TColumn& col = FModel.Column(c);
    rect.Right = col.Right;
    canvas.DrawEdge(rect, true, true, true);
    if (FSortEnable && c == FSortCol) DrawSortMark(rect.Left);
    // With sorting enabled, every column keeps 12 pixels at the left for the mark, sorted or not,
    // and the text keeps 2 pixels on the right.
    rect.Left += FSortEnable ? 12 : 2;
    rect.Right -= 2;
    canvas.DrawTextEllipsis(rect, col.ColName);
    // Undoes the 2-pixel inset, so Left becomes this column's Right, where the next column begins.
    rect.Left = rect.Right + 2;
  }
}

// A small triangle, pointing down for an ascending sort and up for a descending one.
void TRowGrid::DrawSortMark(int32_t L) {
  TCanvas& canvas = Canvas();
  // Centres the 7-pixel-high mark; for example, a row height of 20 gives dy 6.
  const int32_t dy = (FDefaultRowHeight - 7) / 2;
  canvas.Pen.Color = Couleurs::clWindow();
  if (!FSortDescending) {
    canvas.Polyline({{L + 9, dy}, {L + 3, dy}, {L + 6, dy + 6}});
    canvas.Pen.Color = Couleurs::clBtnShadow();
    canvas.Polyline({{L + 10, dy}, {L + 7, dy + 6}});
  } else {
    canvas.Polyline({{L + 3, dy + 5}, {L + 6, dy}});
    canvas.Pen.Color = Couleurs::clBtnShadow();
    canvas.Polyline({{L + 3, dy + 6}, {L + 10, dy + 6}, {L + 7, dy}});
  }
}
