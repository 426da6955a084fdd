#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rowgrid/RowGridModel.h"

// Geometry of the row grid, apart from any widget: column edges from shares, hit testing,
// scrolling and border dragging.

// Codes of a vertical scroll request, with the values the system's scroll messages use.
enum class TScrollCode : int {
  LineUp = 0,
  LineDown = 1,
  PageUp = 2,
  PageDown = 3,
  ThumbPosition = 4,
  ThumbTrack = 5,
  Top = 6,
  Bottom = 7,
  EndScroll = 8,
};

// Sets every Right from the shares. Each width is rounded half to even; what the widths miss
// of the client width (or exceed it by) goes to the first widest column and moves the
// columns after it, so the last Right is always the client width. No width goes below 0:
// an excess larger than the widest column goes on to the next widest. A client width below
// 0 counts as 0.
void LayoutColumns(std::vector<TColumn>& Cols, int32_t ClientWidth);

// Shares from pixel widths: a negative first width counts as 0, widths after the first are
// at least 10. A total of zero gives equal shares.
std::vector<float> FractionsFromWidths(std::vector<int32_t> Widths);
// Pixel widths of the last layout.
std::vector<int32_t> WidthsOfColumns(const std::vector<TColumn>& Cols);

int32_t ColumnLeft(const std::vector<TColumn>& Cols, int32_t Col);
// The first column whose right edge lies beyond X; the column count when X is at or past the
// last edge, so that it matches no column.
int32_t ColumnAt(const std::vector<TColumn>& Cols, int32_t X);
// -1 for the header row.
int32_t RowAt(int32_t Y, int32_t RowHeight, int32_t TopRow);

// Rows that fit entirely below the header.
int32_t VisibleRowsFor(int32_t ClientHeight, int32_t RowHeight);
// The first shown row, kept within 0 .. RowTotal - VisibleRows.
int32_t ClampTopRow(int32_t Top, int32_t RowTotal, int32_t VisibleRows);
// The first row that a scroll request asks for, before clamping; none for the end of a
// scroll, which changes nothing.
std::optional<int32_t> ScrollTarget(TScrollCode Code, int32_t Pos, int32_t TopRow,
                                    int32_t VisibleRows, int32_t RowTotal);

// The column whose right border is within the grab zone around X, if any; the last column's
// edge is the control's side and is not a border.
std::optional<int32_t> BorderAt(const std::vector<TColumn>& Cols, int32_t X);
// Where a dragged right border of column Col may go: both columns keep 14 pixels, except the
// first column, which may shrink to 2. The right limit wins a conflict.
int32_t ClampSizingX(const std::vector<TColumn>& Cols, int32_t Col, int32_t X);
// The shares of Col and Col + 1 after their common border was dragged to X; the width that
// one gains the other loses.
void ApplyBorderDrag(std::vector<TColumn>& Cols, int32_t Col, int32_t X, int32_t ClientWidth);
