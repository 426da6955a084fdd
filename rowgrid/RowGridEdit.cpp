// Opening the in-place editor, and the row insertion and deletion that keys start.
#include <QLineEdit>

#include "UC_RowGrid.h"

bool TRowGrid::Editing() const {
  return FEditor && !FEditor->isHidden();
}

QLineEdit* TRowGrid::EditControl() const {
  return Editing() ? qobject_cast<QLineEdit*>(FEditor.data()) : nullptr;
}

void TRowGrid::ShowEditor() {
  if (FReadOnly) return;
  if (OnCreateEdit) {
    QWidget* created = OnCreateEdit(this, FCol);
    if (created && created != FEditor) {
      if (FEditor) {
        FEditor->hide();
        FEditor->deleteLater();
      }
      FEditor = created;
    }
  }
  // TODO: create the default TRowGridEdit when no editor has been supplied.
  if (!FEditor) return;
  if (FEditor->parentWidget() != this) FEditor->setParent(this);
  PlaceEditor();
  FEditor->show();
  FEditor->raise();
  FEditor->setFocus(Qt::OtherFocusReason);
}

// The editor covers the cell with its grid lines. On the row just above the first shown row
// it would cover the header, so it goes out of sight instead.
void TRowGrid::PlaceEditor() {
  if (!FEditor) return;
  const TRect rect = CellRect(FRow, FCol);
  const int32_t top = rect.Top == 0 ? -FDefaultRowHeight : rect.Top;
  const QPoint origin = ClientRect().topLeft();
  FEditor->setGeometry(origin.x() + rect.Left, origin.y() + top, rect.Width(), FDefaultRowHeight);
}

// TODO: insert a blank row before Row.
void TRowGrid::InsertRow(int32_t) {}

// TODO: delete the data row Row.
void TRowGrid::DeleteRow(int32_t) {}
