/*
 * Keeps a grid's column names inside its column records and presents them as an indexed list.
 * Until a name is set, the grid's single column counts as no name, so the first Insert takes over
 * that column instead of adding one. Changes that show go through Notify, which BeginUpdate and
 * EndUpdate hold back until the outermost EndUpdate. Objects sit in the same records, so they move
 * with their names.
 */
#include "rowgrid/ColNameStrings.h"

#include <algorithm>

// The limit differs by caller: Count to read, Count + 1 for Insert so it can append, ColCount for
// Delete.
void TColNameStrings::CheckIndex(int32_t Index, int32_t Limit) const {
  if (Index < 0 || Index >= Limit) throw ERowGridColNamesError();
}

void TColNameStrings::Notify() {
  if (!FUpdating && FChanged) FChanged();
}

QString TColNameStrings::Get(int32_t Index) const {
  CheckIndex(Index, Count());
  return FGrid.Column(Index).ColName;
}

void* TColNameStrings::GetObject(int32_t Index) const {
  CheckIndex(Index, Count());
  return FGrid.Column(Index).Obj;
}

// The grid grows to reach Index, but FHasNames is left as it is, so Count reads as before on a
// grid whose names were never set.
void TColNameStrings::Put(int32_t Index, const QString& S) {
  if (Index < 0) throw ERowGridColNamesError();
  if (Index >= FGrid.ColCount()) FGrid.SetColCount(Index + 1);
  Record(Index).ColName = S;
  Notify();
}

// Objects do not show, so nothing is notified.
void TColNameStrings::PutObject(int32_t Index, void* O) {
  if (Index < 0) throw ERowGridColNamesError();
  if (Index >= FGrid.ColCount()) FGrid.SetColCount(Index + 1);
  Record(Index).Obj = O;
}

// The inserted name keeps the share of the column it lands on, so appending gives the new
// column the share that the column count gave it.
void TColNameStrings::Insert(int32_t Index, const QString& S) {
  // Example: names [a, b] and Insert(1, x) grow to three columns, shift b to 2, then write x at 1,
  // giving [a, x, b].
  CheckIndex(Index, Count() + 1);
  if (FHasNames) {
    FGrid.SetColCount(FGrid.ColCount() + 1);
    auto& cols = FGrid.Columns();
    std::move_backward(cols.begin() + Index, cols.end() - 1, cols.end());
  } else {
    // Count was 0, so Index can only be 0, the column the grid already has.
    FHasNames = true;
  }
  TColumn& record = Record(Index);
  record.ColName = S;
  record.Obj = nullptr;
  Notify();
}

int32_t TColNameStrings::Add(const QString& S) {
  const int32_t index = Count();
  Insert(index, S);
  return index;
}

void TColNameStrings::Delete(int32_t Index) {
  CheckIndex(Index, FGrid.ColCount());
  auto& cols = FGrid.Columns();
  Record(Index).ColName.clear();
  std::move(cols.begin() + Index + 1, cols.end(), cols.begin() + Index);
  // With one column left nothing shrinks, and the moves above left its name empty.
  if (FGrid.ColCount() > 1) {
    FGrid.SetColCount(FGrid.ColCount() - 1);
  }
  Notify();
}

void TColNameStrings::Clear() {
  if (!FHasNames) return;
  FHasNames = false;
  // This leaves the single empty column that a grid with no names has.
  FGrid.SetColCount(1);
  Record(0).ColName.clear();
  Record(0).Obj = nullptr;
  Notify();
}

void TColNameStrings::Assign(const QStringList& Source, const std::vector<void*>& Objects) {
  if (Source.isEmpty()) {
    Clear();
    return;
  }
  const auto count = static_cast<int32_t>(Source.size());
  FGrid.SetColCount(count);
  FHasNames = true;
  for (int32_t i = 0; i < count; ++i) {
    TColumn& record = Record(i);
    record.ColName = Source[i];
    // When Objects is shorter than Source, the remaining columns get nullptr.
    record.Obj = static_cast<std::size_t>(i) < Objects.size() ? Objects[i] : nullptr;
  }
}

void TColNameStrings::Assign(const TColNameStrings& Source) {
  // Assigning a list to itself changes nothing.
  if (&Source == this) return;
  std::vector<void*> objects;
  for (int32_t i = 0; i < Source.Count(); ++i) objects.push_back(Source.GetObject(i));
  Assign(Source.Strings(), objects);
}

QStringList TColNameStrings::Strings() const {
  QStringList names;
  for (int32_t i = 0; i < Count(); ++i) names << FGrid.Column(i).ColName;
  return names;
}

void TColNameStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

// An EndUpdate without a matching BeginUpdate is ignored.
void TColNameStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TColNameStrings::SetUpdateState(bool Updating) {
  FUpdating = Updating;
  // Leaving an update notifies once, whether or not anything changed inside it.
  if (!Updating) Notify();
}
