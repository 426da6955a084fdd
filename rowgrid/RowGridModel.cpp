/*
 * Keeps the grid's rows as owned blocks in a vector of unique pointers whose last entry is the
 * blank row, beside the column records and a data cursor held both as an index and as a raw block
 * pointer. Rows are reordered by moving pointers, so a block's address, and any TRow taken from
 * it, survives growth, moves and rearranging. Every block freed by ResizeRows or ReplaceRow is
 * counted in FReleases, which lets RestoreDataRow tell whether a saved pointer may refer to freed
 * memory. The cell count of every block follows FColCount through NewBlock, ReplaceRow and
 * SetColCount.
 */
#include "rowgrid/RowGridModel.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

TRowGridModel::TRowGridModel() {
  // Columns come first so that the blank row made by ResizeRows(0) gets one cell; that call also
  // sets the capacity to 1000.
  SetColCount(1);
  ResizeRows(0);
}

std::unique_ptr<TRowBlock> TRowGridModel::NewBlock() const {
  auto block = std::make_unique<TRowBlock>();
  block->Cells.resize(static_cast<std::size_t>(FColCount));
  return block;
}

// The reference array grows by whole thousands, so filling a grid row by row seldom
// reallocates.
void TRowGridModel::GrowCapacity(int32_t Needed) {
  if (FRowCapacity >= Needed) return;
  // Example: capacity 1000 with 2500 needed adds (1500/1000 + 1) * 1000, making 3000.
  FRowCapacity += ((Needed - FRowCapacity) / 1000 + 1) * 1000;
  FRows.reserve(static_cast<std::size_t>(FRowCapacity));
  if (ValidRow(FDataRow)) FDataRowRef = FRows[FDataRow].get();
}

void TRowGridModel::ResizeRows(int32_t N, const std::function<void(int32_t)>& NewRow) {
  N = std::max(N, 0);
  // FRowTotal counts the blank row, so N data rows mean N + 1 blocks.
  if (N + 1 == FRowTotal) return;
  GrowCapacity(N + 1);
  // New blocks go after the old blank row, which becomes a data row, and the last block added is
  // the new blank row. The cursor's reference follows each block while its index is not changed.
  while (FRowTotal < N + 1) {
    FRows.push_back(NewBlock());
    FDataRowRef = FRows.back().get();
    const int32_t index = FRowTotal++;
    if (NewRow) NewRow(index);
  }
  if (FRowTotal > N + 1) {
    // Blocks N through the second last are released and the blank block is kept, moving to index
    // N. Example: 6 blocks and N 2 release three blocks and add 3 to FReleases.
    const auto first = FRows.begin() + N;
    const auto blank = FRows.end() - 1;
    const bool cursorReleased =
        std::any_of(first, blank,
                    [this](const std::unique_ptr<TRowBlock>& b) { return b.get() == FDataRowRef; });
    FReleases += static_cast<uint64_t>(blank - first);
    FRows.erase(first, blank);
    FRowTotal = N + 1;
    if (cursorReleased) {
      // A cursor on a released block goes to its old index or to N, the blank row, whichever is
      // lower.
      FDataRow = std::min(FDataRow, N);
      FDataRowRef = FRows[FDataRow].get();
    }
  }
}

void TRowGridModel::MoveRow(int32_t From, int32_t To) {
  if (!ValidRow(From) || !ValidRow(To) || From == To) return;
  const auto from = FRows.begin() + From, to = FRows.begin() + To;
  if (From < To) {
    // Example: a b c d with From 1, To 3 gives a c d b; From 3, To 1 gives a d b c. The cursor's
    // reference keeps its block.
    std::rotate(from, from + 1, to + 1);
  } else {
    std::rotate(to, from, from + 1);
  }
}

void TRowGridModel::ReplaceRow(int32_t Row, std::unique_ptr<TRowBlock> Block) {
  if (!ValidRow(Row) || !Block) return;
  Block->Cells.resize(static_cast<std::size_t>(FColCount));
  // The cursor's pointer is moved before the assignment below frees the old block.
  if (FDataRowRef == FRows[Row].get()) FDataRowRef = Block.get();
  FRows[Row] = std::move(Block);
  ++FReleases;
}

void TRowGridModel::ArrangeRows(const std::vector<TRow>& Order) {
  const std::size_t n = Order.size();
  assert(n <= FRows.size());
  std::unordered_map<TRow, std::unique_ptr<TRowBlock>> taken;
  // Order must name each of the first n blocks once. A pointer not among them makes at() throw
  // std::out_of_range, and rows from n on stay in place.
  for (std::size_t k = 0; k < n; ++k) taken.emplace(FRows[k].get(), std::move(FRows[k]));
  for (std::size_t k = 0; k < n; ++k) {
    auto& block = taken.at(Order[k]);
    assert(block);
    FRows[k] = std::move(block);
  }
}

void TRowGridModel::SetDataRow(int32_t Row) {
  if (!ValidRow(Row)) return;
  FDataRow = Row;
  FDataRowRef = FRows[Row].get();
}

void TRowGridModel::RestoreDataRow(const TSavedDataRow& Saved) {
  // An equal count means no block was freed since saving, so the raw pointer is still valid and
  // both parts return as saved.
  if (Saved.Releases == FReleases) {
    FDataRowRef = Saved.Ref;
    FDataRow = Saved.Row;
  } else {
    // The blank row always exists after construction, so FRowTotal - 1 is at least 0 and the clamp
    // range is valid.
    SetDataRow(std::clamp(Saved.Row, 0, FRowTotal - 1));
  }
}

QString TRowGridModel::GetCell(int32_t Col) const {
  if (!FDataRowRef || Col < 0 || Col >= FColCount) return {};
  return FDataRowRef->Cells[static_cast<std::size_t>(Col)].Text;
}

bool TRowGridModel::StoreCell(int32_t Col, const QString& Text) {
  if (!FDataRowRef || Col < 0 || Col >= FColCount) return false;
  QString& cell = FDataRowRef->Cells[static_cast<std::size_t>(Col)].Text;
  // False comes both for a missing cursor or column and for an equal text, which is left
  // untouched.
  if (cell == Text) return false;
  cell = Text;
  return true;
}

QString TRowGridModel::CellText(int32_t Row, int32_t Col) const {
  if (!ValidRow(Row) || Col < 0 || Col >= FColCount) return {};
  return FRows[Row]->Cells[static_cast<std::size_t>(Col)].Text;
}

bool TRowGridModel::RowTextsEmpty(int32_t Row) const {
  if (!ValidRow(Row)) return true;
  const auto& cells = FRows[Row]->Cells;
  // Only Text is tested, not Data or Flags; an invalid row counts as empty.
  return std::all_of(cells.begin(), cells.end(), [](const TCell& c) { return c.Text.isEmpty(); });
}

void TRowGridModel::SetColCount(int32_t N) {
  if (N <= 0 || N == FColCount) return;
  FLayoutDirty = true;
  const auto count = static_cast<std::size_t>(N);
  for (auto& row : FRows) row->Cells.resize(count);
  if (N > FColCount) {
    // Example: two columns of 0.5 growing to 4 are scaled to 0.25 each, and the two new ones get
    // 0.25, so the shares still sum to 1.
    const float scale = static_cast<float>(FColCount) / static_cast<float>(N);
    for (auto& col : FCols) col.Fraction *= scale;
    TColumn added;
    added.Fraction = 1.0f / static_cast<float>(N);
    FCols.resize(count, added);
  } else {
    // Removed records are dropped without rescaling the rest; LayoutColumns then gives the missing
    // pixels to the widest column.
    FCols.resize(count);
  }
  FColCount = N;
}
