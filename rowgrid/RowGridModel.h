#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One cell of a row: the text shown, and a value that only travels with the row.
struct TCell {
  QString Text;
  int32_t Data = 0;
};

// A row as the grid stores it. Bit 0 of Flags is the row's mark; the other bits belong to
// the application.
struct TRowBlock {
  uint32_t Flags = 0;
  std::vector<TCell> Cells;
};

constexpr uint32_t RowMarkedFlag = 1;

// A reference to a row block owned by the grid. Rows move by reference, so a TRow stays
// valid while its row is inserted before, sorted or moved; it dies with the row.
using TRow = TRowBlock*;

struct TColumn {
  QString ColName;
  float Fraction = 1.0f;  // share of the client width
  int32_t Right = 0;      // x of the right edge, grid line included, in client pixels
  void* Obj = nullptr;    // kept for ColNames objects; neither owned nor used
};

// The data cursor: the row that SetCell writes on and that event handlers read.
struct TSavedDataRow {
  TRow Ref = nullptr;
  int32_t Row = 0;
  uint64_t Releases = 0;  // block releases counted when it was saved
};

// The grid's rows and columns, without any drawing: a list of row blocks whose last one is
// always the blank row, the column records, and the data cursor.
class TRowGridModel {
 public:
  TRowGridModel();

  int32_t RowTotal() const { return FRowTotal; }
  int32_t RowCapacity() const { return FRowCapacity; }
  TRow RowRef(int32_t Row) const { return ValidRow(Row) ? FRows[Row].get() : nullptr; }
  bool ValidRow(int32_t Row) const { return Row >= 0 && Row < FRowTotal; }

  // Makes rows 0 .. N-1 data rows and row N the blank row. Every block created is reported
  // to NewRow with its index, the cursor's reference already pointing at it.
  void ResizeRows(int32_t N, const std::function<void(int32_t)>& NewRow = {});
  // Takes the reference at From out of the list and puts it back at To.
  void MoveRow(int32_t From, int32_t To);
  // Releases the block at Row and puts Block, given the model's column count, in its place;
  // a cursor on the released block moves to Block.
  void ReplaceRow(int32_t Row, std::unique_ptr<TRowBlock> Block);
  // Puts the first Order.size() rows in the order given; Order names each of them once.
  void ArrangeRows(const std::vector<TRow>& Order);

  int32_t DataRow() const { return FDataRow; }
  TRow DataRowRef() const { return FDataRowRef; }
  // Out-of-range rows leave the cursor where it is.
  void SetDataRow(int32_t Row);
  TSavedDataRow SaveDataRow() const { return {FDataRowRef, FDataRow, FReleases}; }
  // A saved row that has since been released is not restored: the cursor then goes back to
  // the saved index, as far as it still exists.
  void RestoreDataRow(const TSavedDataRow& Saved);
  // Text of a cell of the cursor's row; empty for a column that does not exist.
  QString GetCell(int32_t Col) const;
  // Stores a text in the cursor's row; true when the cell held another text.
  bool StoreCell(int32_t Col, const QString& Text);

  QString CellText(int32_t Row, int32_t Col) const;
  bool RowTextsEmpty(int32_t Row) const;

  int32_t ColCount() const { return FColCount; }
  const TColumn& Column(int32_t Col) const { return FCols[static_cast<std::size_t>(Col)]; }
  std::vector<TColumn>& Columns() { return FCols; }
  const std::vector<TColumn>& Columns() const { return FCols; }
  // Changes the number of cells of every row and of column records; new columns take an
  // equal share scaled from the old ones. Values below 1 are ignored.
  void SetColCount(int32_t N);
  bool LayoutDirty() const { return FLayoutDirty; }
  void ClearLayoutDirty() { FLayoutDirty = false; }

 private:
  void GrowCapacity(int32_t Needed);
  std::unique_ptr<TRowBlock> NewBlock() const;

  std::vector<TColumn> FCols;
  int32_t FColCount = 0;
  bool FLayoutDirty = false;
  std::vector<std::unique_ptr<TRowBlock>> FRows;
  int32_t FRowTotal = 0;
  int32_t FRowCapacity = 0;
  TRow FDataRowRef = nullptr;
  int32_t FDataRow = 0;
  uint64_t FReleases = 0;
};
