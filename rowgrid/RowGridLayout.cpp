/*
 * Turns the columns' shares of the client width into pixel right edges and back. It also answers
 * the geometry questions a row grid asks of those edges: which column or row lies under a point,
 * how many rows fit, where a scroll request leads, and where a column border may be dragged.
 * LayoutColumns writes each TColumn's Right, and ColumnLeft, ColumnAt, BorderAt, ClampSizingX and
 * WidthsOfColumns read those edges, so they reflect the last layout until it runs again.
 * ApplyBorderDrag and FractionsFromWidths produce or change shares only, and the edges follow on
 * the next layout. Rows are counted below one header row of the same height.
 */
#include "rowgrid/RowGridLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// These are the least widths ClampSizingX keeps beside a dragged border (any column, then the
// first column) and the least width FractionsFromWidths keeps after the first. GrabLeft and
// GrabRight bound the zone BorderAt accepts around an edge.
constexpr int32_t MinColWidth = 14;
constexpr int32_t MinFirstColWidth = 2;
constexpr int32_t MinStoredWidth = 10;
constexpr int32_t GrabLeft = 4;
constexpr int32_t GrabRight = 2;

// The pixels of a share of the client width, rounded half to even (the floating-point unit's
// default mode). Shares outside 0..1 are outside input: what they ask for is cut to the client
// before it becomes an integer.
int64_t PixelWidth(int64_t ClientWidth, float Fraction) {
  const double width = std::nearbyint(static_cast<double>(ClientWidth) * Fraction);
  if (!(width > 0)) return 0;  // NaN too
  return width < static_cast<double>(ClientWidth) ? static_cast<int64_t>(width) : ClientWidth;
}

}  // namespace

void LayoutColumns(std::vector<TColumn>& Cols, int32_t ClientWidth) {
  if (Cols.empty()) return;
  const int64_t client = std::max(ClientWidth, 0);
  std::vector<int64_t> widths(Cols.size());
  int64_t sum = 0;
  for (std::size_t j = 0; j < Cols.size(); ++j) {
    widths[j] = PixelWidth(client, Cols[j].Fraction);
    sum += widths[j];
  }
  // The first widest column takes what the widths miss of the client, or gives up what they
  // exceed it by; one that would go below nothing stops there and the next widest goes on.
  for (int64_t missing = client - sum; missing != 0;) {
    // max_element returns the first of equal maxima. Example: client 100 and three shares of 1/3
    // give 33 each; the 1 missing pixel goes to column 0, so the Rights are 34, 67, 100. The loop
    // ends because a positive remainder is taken in one step, and a negative one only exists while
    // some width is above 0.
    int64_t& widest = *std::max_element(widths.begin(), widths.end());
    const int64_t change = std::max(missing, -widest);
    widest += change;
    missing -= change;
  }
  // After the loop the widths sum exactly to the client, so each running Right fits in int32.
  int64_t right = 0;
  for (std::size_t j = 0; j < Cols.size(); ++j) {
    right += widths[j];
    Cols[j].Right = static_cast<int32_t>(right);
  }
}

std::vector<float> FractionsFromWidths(std::vector<int32_t> Widths) {
  double sum = 0;
  for (std::size_t i = 0; i < Widths.size(); ++i) {
    // Example: widths -5, 3, 30 become 0, 10, 30, with sum 40 and shares 0, 0.25, 0.75.
    Widths[i] = std::max(Widths[i], i == 0 ? 0 : MinStoredWidth);
    sum += Widths[i];
  }
  std::vector<float> fractions(Widths.size(), 1.0f / static_cast<float>(Widths.size()));
  // The sum can only be 0 or less with a single column of non-positive width, since any later
  // width adds at least 10; with no columns the vector is empty.
  if (sum <= 0) return fractions;
  for (std::size_t i = 0; i < Widths.size(); ++i) {
    fractions[i] = static_cast<float>(Widths[i] / sum);
  }
  return fractions;
}

std::vector<int32_t> WidthsOfColumns(const std::vector<TColumn>& Cols) {
  std::vector<int32_t> widths;
  int32_t left = 0;
  for (const TColumn& col : Cols) {
    widths.push_back(col.Right - left);
    left = col.Right;
  }
  return widths;
}

int32_t ColumnLeft(const std::vector<TColumn>& Cols, int32_t Col) {
  // Col must not exceed the column count; column 0 starts at 0 and every other column starts at
  // its left neighbour's Right.
  return Col <= 0 ? 0 : Cols[static_cast<std::size_t>(Col - 1)].Right;
}

int32_t ColumnAt(const std::vector<TColumn>& Cols, int32_t X) {
  const auto it =
      std::find_if(Cols.begin(), Cols.end(), [X](const TColumn& col) { return col.Right > X; });
  // Right is exclusive: with Rights 34, 67, 100, X 33 gives 0, X 34 gives 1 and X 100 gives 3.
  return static_cast<int32_t>(it - Cols.begin());
}

int32_t RowAt(int32_t Y, int32_t RowHeight, int32_t TopRow) {
  // Any Y above the first row height, negative Y included, is the header. Example: height 20, Y 45
  // and TopRow 10 give 45/20 + 10 - 1 = 11.
  return Y < RowHeight ? -1 : Y / RowHeight + TopRow - 1;
}

int32_t VisibleRowsFor(int32_t ClientHeight, int32_t RowHeight) {
  // One row height goes to the header. Example: 205 pixels at 20 per row hold 10 rows, 9 of them
  // below the header.
  return std::max(ClientHeight / RowHeight - 1, 0);
}

int32_t ClampTopRow(int32_t Top, int32_t RowTotal, int32_t VisibleRows) {
  // The upper bound is applied first, so a list shorter than the screen gives 0.
  return std::max(std::min(Top, RowTotal - VisibleRows), 0);
}

std::optional<int32_t> ScrollTarget(TScrollCode Code, int32_t Pos, int32_t TopRow,
                                    int32_t VisibleRows, int32_t RowTotal) {
  switch (Code) {
    case TScrollCode::LineUp:
      return TopRow - 1;
    case TScrollCode::LineDown:
      return TopRow + 1;
    case TScrollCode::PageUp:
      return TopRow - VisibleRows;
    case TScrollCode::PageDown:
      return TopRow + VisibleRows;
    case TScrollCode::ThumbPosition:
    case TScrollCode::ThumbTrack:
      return Pos;
    case TScrollCode::Top:
      return 0;
    case TScrollCode::Bottom:
      return RowTotal - VisibleRows;
    case TScrollCode::EndScroll:
      return std::nullopt;
  }
  // Reached only for a value outside the listed codes, which keeps the current top row.
  return TopRow;
}

std::optional<int32_t> BorderAt(const std::vector<TColumn>& Cols, int32_t X) {
  for (std::size_t c = 0; c + 1 < Cols.size(); ++c) {
    const int32_t e = Cols[c].Right;
    // The zone runs from e - 3 to e + 1, so with Rights 34, 67, 100, X from 31 to 35 gives 0. When
    // narrow columns make zones overlap, the earlier column wins.
    if (e - GrabLeft < X && X < e + GrabRight) return static_cast<int32_t>(c);
  }
  return std::nullopt;
}

int32_t ClampSizingX(const std::vector<TColumn>& Cols, int32_t Col, int32_t X) {
  X = std::max(X, Col == 0 ? MinFirstColWidth : ColumnLeft(Cols, Col) + MinColWidth);
  // Col + 1 must exist. Example: Rights 34, 67, 100 and Col 1 allow X from 48 to 86.
  return std::min(X, Cols[static_cast<std::size_t>(Col) + 1].Right - MinColWidth);
}

void ApplyBorderDrag(std::vector<TColumn>& Cols, int32_t Col, int32_t X, int32_t ClientWidth) {
  TColumn& left = Cols[static_cast<std::size_t>(Col)];
  TColumn& right = Cols[static_cast<std::size_t>(Col) + 1];
  const int32_t L = ColumnLeft(Cols, Col), R1 = left.Right, R2 = right.Right;
  // A column without width is given the share that its new pixels have of the client.
  auto resized = [ClientWidth](const TColumn& col, int32_t newWidth, int32_t oldWidth) {
    if (oldWidth <= 0)
      return static_cast<float>(static_cast<double>(newWidth) / std::max(ClientWidth, 1));
    // Scaling the old share by new over old width keeps each column's share per pixel. Example:
    // Rights 34, 67, 100 with shares 1/3 and border 1 dragged to 50 give 1/3*16/33 ≈ 0.162 and
    // 1/3*50/33 ≈ 0.505, still 2/3 together.
    return static_cast<float>(static_cast<double>(newWidth) * col.Fraction / oldWidth);
  };
  const float leftFraction = resized(left, X - L, R1 - L);
  right.Fraction = resized(right, R2 - X, R2 - R1);
  left.Fraction = leftFraction;
}
