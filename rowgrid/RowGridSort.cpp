// Sorting the data rows by a column, with the comparison that the application supplies.
#include <QGuiApplication>

#include "rowgrid/UC_RowGrid.h"

namespace {

// The busy cursor for as long as the sort runs, however it ends; afterwards the controls'
// own cursors apply again.
class TBusyCursor {
 public:
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

// Without a comparison nothing moves, yet a sort always counts as a change.
void TRowGrid::SortRows(int32_t ACol) {
  if (!FSortEnable) return;
  if (OnSortStart) OnSortStart(this, ACol);
  if (OnSortCompare) {
    FSortCol = ACol;
    const TBusyCursor busy;
    const TRow current = RowRef(FRow);
    const int32_t distance = FRow - FTopRow;
    std::vector<TSortElement> items = GatherSortKeys(ACol);
    ResizeRows(static_cast<int32_t>(items.size()));
    if (!items.empty()) {
      const TSortCompFunc compare = OnSortCompare;
      QuickSort(items, 0, static_cast<int32_t>(items.size()) - 1, compare);
      PlaceSortedRows(items);
    }
    FindRowAgain(current, distance);
  }
  if (OnSortEnd) OnSortEnd(this, ACol);
  UpdateScrollBar();
  Paint();
  DoChange();
}

// The keys of the rows that are not empty; the empty ones go behind the last of them, where
// they are left for the caller to remove.
std::vector<TSortElement> TRowGrid::GatherSortKeys(int32_t ACol) {
  std::vector<TSortElement> items;
  items.reserve(static_cast<std::size_t>(RowCount()));
  const TDataRowGuard keep(*this);
  int32_t last = RowTotal() - 2;
  for (int32_t i = 0; i <= last;) {
    if (IsRowEmpty(i)) {
      MoveRow(i, last--);
      continue;
    }
    TSortElement item;
    item.Row = RowRef(i);
    if (OnSortGetKey) {
      SetDataRow(i);
      OnSortGetKey(ACol, item);
      item.Row = RowRef(i);
    } else {
      item.KeyText = CellText(i, ACol);
      item.KeyNum = i;
    }
    items.push_back(std::move(item));
    ++i;
  }
  return items;
}

// Descending order is the exact reverse of ascending order. A separator that the application
// asks for between two neighbours is a blank row inserted between them.
void TRowGrid::PlaceSortedRows(const std::vector<TSortElement>& Items) {
  const std::size_t n = Items.size();
  auto placed = [&](std::size_t k) -> const TSortElement& {
    return Items[FSortDescending ? n - 1 - k : k];
  };
  std::vector<TRow> order;
  order.reserve(n);
  for (std::size_t k = 0; k < n; ++k) order.push_back(placed(k).Row);
  FModel.ArrangeRows(order);
  if (!OnSortInsSep) return;
  int32_t position = 1;
  for (std::size_t k = 1; k < n; ++k, ++position) {
    if (OnSortInsSep(placed(k - 1), placed(k))) InsertRowData(position++);
  }
}

// The current row is found again by its block and keeps its distance from the top where the
// scroll range allows; the blank row, or a row removed as empty, leaves the index as it is.
void TRowGrid::FindRowAgain(TRow Current, int32_t Distance) {
  for (int32_t r = 0; r < RowTotal() - 1; ++r) {
    if (RowRef(r) == Current) {
      FRow = r;
      break;
    }
  }
  SetTopRow(std::max(0, std::min(FRow - Distance, RowTotal() - FVisibleRows)));
}
