// Column layout from stored widths, as a stored form could hold them, then a border dragged
// as the mouse may: the client width (4 bytes), the border's column (1 byte), where it is
// dropped (4 bytes), then one stored width per 4 bytes. Every column keeps a width of 0 or
// more, and the last edge stays at the client width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "rowgrid/RowGridLayout.h"

namespace {

int32_t Int32(const std::uint8_t* Data) {
  int32_t value;
  std::memcpy(&value, Data, sizeof value);
  return value;
}

void CheckLayout(const std::vector<TColumn>& Cols, int32_t ClientWidth) {
  int32_t left = 0;
  for (const TColumn& col : Cols) {
    if (col.Right < left) std::abort();
    left = col.Right;
  }
  if (left != (ClientWidth > 0 ? ClientWidth : 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 13) return 0;
  const int32_t clientWidth = Int32(Data);
  const std::uint8_t border = Data[4];
  const int32_t dropX = Int32(Data + 5);
  std::vector<int32_t> stored;
  for (std::size_t i = 9; i + 4 <= Size; i += 4) stored.push_back(Int32(Data + i));

  std::vector<TColumn> cols(stored.size());
  const std::vector<float> fractions = FractionsFromWidths(stored);
  for (std::size_t i = 0; i < cols.size(); ++i) cols[i].Fraction = fractions[i];
  LayoutColumns(cols, clientWidth);
  CheckLayout(cols, clientWidth);

  if (cols.size() < 2) return 0;
  const auto col = static_cast<int32_t>(border % (cols.size() - 1));
  ApplyBorderDrag(cols, col, ClampSizingX(cols, col, dropX), clientWidth);
  LayoutColumns(cols, clientWidth);
  CheckLayout(cols, clientWidth);
  return 0;
}
