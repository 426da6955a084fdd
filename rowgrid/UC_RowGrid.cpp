#include "rowgrid/UC_RowGrid.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "platform/Couleurs.h"

TRowGrid::TRowGrid(QWidget* parent)
    : TSurface(parent),
      FColNames(std::make_unique<TColNameStrings>(FModel, [this] { ColNamesChanged(); })) {
  FColorEvenRow = Couleurs::clWindow();
  FColorOddRow = Couleurs::DepuisBGR(0x00FFF0F0);
  FColorHeader = Couleurs::clBtnFace();
  FColorCurRow = Couleurs::DepuisBGR(0x00FFC0C0);
  FColorCurCell = Couleurs::DepuisBGR(0x00FF8080);
  FColorEditor = Couleurs::DepuisBGR(0x00C0C0FF);
  FColorMarkedRow = Couleurs::DepuisBGR(0x00FFFFC0);

  FScrollBar = new QScrollBar(Qt::Vertical, this);
  FScrollBar->setFocusPolicy(Qt::NoFocus);
  FScrollBar->hide();
  connect(FScrollBar, &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(action); });
  connect(FScrollBar, &QAbstractSlider::sliderReleased, this, [this] {
    VScroll(TScrollCode::ThumbPosition, FScrollBar->sliderPosition());
    VScroll(TScrollCode::EndScroll);
  });

  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Until the grid paints for its owner, its canvas holds the usual default font of a
  // designed control; the grid's own font replaces it at each paint.
  QFont initial("MS Sans Serif");
  initial.setPixelSize(11);
  Canvas().Font = initial;
  if (parent) FitRowHeightToFont();
  resize(320, 120);
  ApplyBorder();
  Canvas().Font = initial;
}

// The editor is destroyed with the grid's children, after the grid itself: it must no longer
// reach back into the grid when it loses the focus then.
TRowGrid::~TRowGrid() {
  if (auto* edit = qobject_cast<TRowGridEdit*>(FEditor.data())) edit->FOwnerGrid = nullptr;
}

bool TRowGrid::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Tab belongs to the grid, not to the focus chain of its window.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  if (event->type() == QEvent::ParentChange && parentWidget()) FitRowHeightToFont();
  return TSurface::event(event);
}

// Rows must be tall enough for the text of the font that the canvas holds at that moment.
void TRowGrid::FitRowHeightToFont() {
  const int height = Canvas().TextHeight("Hy");
  if (height > FDefaultRowHeight - 4) FDefaultRowHeight = height + 4;
}

void TRowGrid::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  ApplyBorder();
}

void TRowGrid::SetCtl3D(bool Value) {
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  ApplyBorder();
}

void TRowGrid::ApplyBorder() {
  if (FBorderStyle == TBorderStyle::bsNone) {
    setFrameStyle(QFrame::NoFrame);
  } else if (FCtl3D) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  } else {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }
  PlaceScrollBar();
  SizeChanged();
}

void TRowGrid::SetDefaultRowHeight(int32_t Value) {
  Value = std::max(Value, 1);
  if (Value == FDefaultRowHeight) return;
  FDefaultRowHeight = Value;
  SizeChanged();
  Paint();
}

void TRowGrid::SetSortEnable(bool Value) {
  if (Value == FSortEnable) return;
  FSortEnable = Value;
  PaintHeader();
}

bool TRowGrid::SetColWidths(const std::vector<int32_t>& Widths) {
  if (static_cast<int32_t>(Widths.size()) != ColCount()) return false;
  const std::vector<float> fractions = FractionsFromWidths(Widths);
  auto& cols = FModel.Columns();
  for (std::size_t i = 0; i < cols.size(); ++i) cols[i].Fraction = fractions[i];
  LayoutColumns();
  Paint();
  return true;
}

void TRowGrid::SetRowCount(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value + 1 == RowTotal()) return;
  const int32_t first = std::min(RowTotal(), Value);
  ResizeRows(Value);
  PaintRowRange(first, Value + 1);
  UpdateScrollBar();
  DoChange();
}

void TRowGrid::ResizeRows(int32_t N) {
  N = std::max(N, 0);
  const int32_t oldTotal = RowTotal();
  FModel.ResizeRows(N, [this](int32_t index) {
    if (OnInitNewRow) OnInitNewRow(this, index);
  });
  if (N + 1 >= oldTotal) return;
  if (FRow > N) FRow = N;
  if (FTopRow >= N + 1 - FVisibleRows) SetTopRow(std::max(0, N + 1 - FVisibleRows));
}

void TRowGrid::SetCell(int32_t Col, const QString& Text) {
  if (!FModel.StoreCell(Col, Text)) return;
  PaintCell(DataRow(), Col);
  CheckAppendRow();
}

bool TRowGrid::IsRowEmpty(int32_t Row) {
  if (!OnRowEmptyCheck) return FModel.RowTextsEmpty(Row);
  TDataRowGuard keep(*this);
  SetDataRow(Row);
  return OnRowEmptyCheck(this, Row);
}

// Filling the blank row while it is current turns it into a data row below which a new
// blank row appears.
void TRowGrid::CheckAppendRow() {
  if (FRow == RowTotal() - 1 && !IsRowEmpty(FRow)) SetRowCount(RowTotal());
}

void TRowGrid::SetRow(int32_t NewRow) {
  if (NewRow == FRow || !FModel.ValidRow(NewRow)) return;
  const int32_t old = FRow;
  FRow = NewRow;
  PaintRow(old);
  PaintRow(NewRow);
  if (OnRowChange) OnRowChange(this, old);
}

bool TRowGrid::CanSelectCell(int32_t Row, int32_t Col) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, Row, Col, canSelect);
  return canSelect;
}

void TRowGrid::DoChange() {
  if (Loading()) return;
  TDataRowGuard keep(*this);
  if (!FModified) {
    FModified = true;
    if (OnModifiedToggle) OnModifiedToggle(this);
  }
  if (OnChange) OnChange(this);
}

void TRowGrid::ColNamesChanged() {
  if (FModel.LayoutDirty()) {
    FModel.ClearLayoutDirty();
    LayoutColumns();
    Paint();
  } else {
    PaintHeader();
  }
}
