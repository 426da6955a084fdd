// Exchange of marked rows with the clipboard.
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/PressePapiers.h"
#include "rowgrid/RowGridRowData.h"
#include "rowgrid/UC_RowGrid.h"

const QString& RowDataClipboardFormat() {
  static const QString format = PressePapiers::FormatEnregistre(RowDataFormatName);
  return format;
}

namespace {

template <typename Edit, typename Command>
bool ApplyTo(QWidget* Editor, Command Which) {
  auto* edit = qobject_cast<Edit*>(Editor);
  if (!edit) return false;
  switch (Which) {
    case Command::Copy:
      edit->copy();
      break;
    case Command::Cut:
      edit->cut();
      break;
    case Command::Paste:
      edit->paste();
      break;
  }
  return true;
}

}  // namespace

// An open editor takes the clipboard keys when it is an edit control; any other control
// ignores them.
void TRowGrid::EditCommand(TEditCommand Command) {
  QWidget* editor = FEditor.data();
  ApplyTo<QLineEdit>(editor, Command) || ApplyTo<QTextEdit>(editor, Command) ||
      ApplyTo<QPlainTextEdit>(editor, Command);
}

std::vector<TRow> TRowGrid::MarkedRows() const {
  std::vector<TRow> rows;
  for (int32_t r = 0; r < RowTotal() - 1; ++r) {
    if (RowRef(r)->Flags & RowMarkedFlag) rows.push_back(RowRef(r));
  }
  return rows;
}

// With nothing marked the clipboard keeps what it held.
void TRowGrid::CopyToClipboard() {
  if (Editing()) {
    EditCommand(TEditCommand::Copy);
    return;
  }
  const std::vector<TRow> rows = MarkedRows();
  if (rows.empty()) return;
  PressePapiers::Depose(RowsText(rows), RowDataClipboardFormat(),
                        EncodeRowData(FClipBoardId, ColCount(), rows));
}

// From the bottom up, so that the rows still to visit keep their index; a row that
// OnDeleteRowQuery keeps stays.
void TRowGrid::CutToClipboard() {
  if (Editing()) {
    EditCommand(TEditCommand::Cut);
    return;
  }
  if (FClipBoardId == 0 || FReadOnly) return;
  CopyToClipboard();
  for (int32_t r = RowTotal() - 2; r >= 0; --r) {
    const TRow row = RowRef(r);
    if (row && (row->Flags & RowMarkedFlag)) DeleteRow(r);
  }
}

// Any block of the private format counts as a paste, even one from a grid of another
// ClipBoardId or one that does not hold what it announces: the grid is repainted and
// notified, but only well-formed rows of the same ClipBoardId go in.
void TRowGrid::PasteFromClipboard() {
  if (Editing()) {
    EditCommand(TEditCommand::Paste);
    return;
  }
  if (FClipBoardId == 0 || FReadOnly) return;
  const std::optional<QByteArray> block = PressePapiers::Bloc(RowDataClipboardFormat());
  if (!block) return;
  std::optional<TRowDataPayload> payload = DecodeRowData(*block, ColCount());
  if (payload && payload->ClipBoardId == FClipBoardId) InsertPastedRows(std::move(payload->Rows));
  UpdateScrollBar();
  Paint();
  DoChange();
}

// The first accepted row takes the current row's place, the others follow it, and the last
// one becomes the current row.
void TRowGrid::InsertPastedRows(std::vector<std::unique_ptr<TRowBlock>> Rows) {
  int32_t position = FRow;
  bool inserted = false;
  for (auto& block : Rows) {
    TRow row = block.get();
    if (OnPasteRow && !OnPasteRow(row)) continue;
    InsertRowData(position++, std::move(block));
    inserted = true;
  }
  if (inserted) SetRow(position - 1);
}
