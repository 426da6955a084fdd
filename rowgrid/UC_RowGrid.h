#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/FormStream.h"
#include "platform/TSurface.h"
#include "rowgrid/ColNameStrings.h"
#include "rowgrid/RowGridLayout.h"
#include "rowgrid/RowGridModel.h"
#include "rowgrid/RowGridQuickSort.h"

class QScrollBar;
class TRowGrid;

enum class TBorderStyle { bsNone, bsSingle };

// What a cell format handler may change before the cell is drawn. Brush, Font and FontColor
// are the canvas's own; Text changes the display only, never the stored cell.
struct TDrawCellInfo {
  int32_t Row;
  int32_t Col;
  QString Text;
  TBrush& Brush;
  QFont& Font;
  QColor& FontColor;
  uint8_t HAlign = 0;  // 0 left, 1 right (both 2 pixels from the edge), 2 centred
  uint8_t VAlign = 2;  // 0 top (2 pixels below the edge), 1 bottom, 2 centred
};

using TNotifyEvent = std::function<void(TRowGrid* Sender)>;
using TIndexEvent = std::function<void(TRowGrid* Sender, int32_t Index)>;
using TCoordEvent = std::function<void(TRowGrid* Sender, int32_t Row, int32_t Col)>;
using TCoordCheck = std::function<bool(TRowGrid* Sender, int32_t Row, int32_t Col)>;
using TRowCheck = std::function<bool(TRowGrid* Sender, int32_t Row)>;
using TSelectCellEvent =
    std::function<void(TRowGrid* Sender, int32_t NewRow, int32_t NewCol, bool& CanSelect)>;
using TCreateEditor = std::function<QWidget*(TRowGrid* Sender, int32_t Col)>;
using TEnterEditProc =
    std::function<void(TRowGrid* Sender, int32_t Row, int32_t Col, QString& Text)>;
using TExitEditProc =
    std::function<void(TRowGrid* Sender, int32_t Row, int32_t Col, QString& NewText)>;
using TGetFormatDrawCellEvent = std::function<void(TRowGrid* Sender, TDrawCellInfo& Infos)>;
using TSortGetKeyFunc = std::function<void(int32_t ACol, TSortElement& Item)>;
using TSortInsSepFunc = std::function<bool(const TSortElement& Item1, const TSortElement& Item2)>;
using TPasteFunc = std::function<bool(TRow& RowToPaste)>;
// Key is a Qt key code; a handler that sets it to 0 stops the grid's own handling.
using TKeyEvent = std::function<void(TRowGrid* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// Key is the typed character; the grid opens its editor for printable characters.
using TKeyPressEvent = std::function<void(TRowGrid* Sender, QChar& Key)>;
// X and Y are client coordinates.
using TMouseEvent = std::function<void(TRowGrid* Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent =
    std::function<void(TRowGrid* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

// A table organised by rows: a header row with the column names, then data rows of text
// cells, the last one always blank. Columns share the client width in proportions; there is
// only vertical scrolling. The grid draws at once on its own surface whatever an operation
// changes; painting the widget only copies that surface.
//
// A window loads a grid as its stored form would: the published properties first, since the
// column names fix the column count, then the grid's own "ColWidths", the pixel widths the
// columns had when the form was stored, of which only the proportions are kept:
//
//   grid->BeginLoad();
//   grid->SetColNames({"", "Partie 1", ...});
//   TReader reader(PropertiesFromText("ColWidths = (67, 65, ...)"));
//   reader.ReadProperties(*grid);  // raises EReadError when the widths do not match
//   grid->EndLoad();
//
// TWriter::WriteProperties(*grid) stores the widths of the moment; PropertiesToText shows
// them in the text form.
//
// Ctrl+C copies the marked rows to the clipboard, as text and as whole rows, whatever the
// ClipBoardId. Ctrl+X and Ctrl+V need a nonzero ClipBoardId and a writable grid: cutting
// deletes the copied rows, and pasting takes only rows that a grid of the same ClipBoardId
// copied. With the editor open the three keys act on its text.
class TRowGrid : public TSurface, public TPersistent {
  Q_OBJECT
 public:
  explicit TRowGrid(QWidget* parent = nullptr);
  ~TRowGrid() override;

  // Properties.
  // bsSingle: a frame, sunken with Ctl3D, else a plain line; bsNone: no frame.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  // The height of every row, the header's included; at least 1, and grown to fit the font.
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t Value);
  // The column names; they fix the number of columns (at least one, unnamed without names).
  TColNameStrings& ColNames() { return *FColNames; }
  const TColNameStrings& ColNames() const { return *FColNames; }
  void SetColNames(const QStringList& Names) { FColNames->Assign(Names); }
  // Stops editing, insertion, deletion, cutting and pasting; copying still works.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  // The data rows, the blank last row not counted. Setting it keeps the first rows, adds
  // blank ones, repaints and notifies a change.
  int32_t RowCount() const { return FModel.RowTotal() - 1; }
  void SetRowCount(int32_t Value);
  // A header click sorts the rows by that column, a second click reverses the order.
  bool SortEnable() const { return FSortEnable; }
  void SetSortEnable(bool Value);
  // Pasting takes only rows that a grid of the same nonzero id copied.
  int32_t ClipBoardId() const { return FClipBoardId; }
  void SetClipBoardId(int32_t Value) { FClipBoardId = Value; }
  // Column widths in pixels, as the last layout made them; setting them keeps only their
  // proportions. A negative first width counts as 0, and widths after the first are at least 10.
  std::vector<int32_t> ColWidths() const { return WidthsOfColumns(FModel.Columns()); }
  bool SetColWidths(const std::vector<int32_t>& Widths);

  // Events; each is called only when set.
  // Before a cell is drawn, the data cursor on its row: colours, font, alignment, shown text.
  TGetFormatDrawCellEvent OnGetCellFormat;
  TCoordCheck OnFilter;  // kept for the application; the grid never calls it
  // After every change of the rows or cells, except while loading.
  TNotifyEvent OnChange;
  // At the first change, when Modified becomes true.
  TNotifyEvent OnModifiedToggle;
  // Whether a row counts as empty, the data cursor on it; without it, all texts empty.
  TRowCheck OnRowEmptyCheck;
  // Once for each new row block, with its index, the data cursor on it.
  TIndexEvent OnInitNewRow;
  // After a row was put at Index, before anything is repainted.
  TIndexEvent OnInsertRow;
  // Before a data row that is not empty is deleted; false keeps it.
  TRowCheck OnDeleteRowQuery;
  // Just before the data row at Index is deleted.
  TIndexEvent OnDeleteRow;
  // Before the current cell moves to a cell; CanSelect false keeps it where it is.
  TSelectCellEvent OnSelectCell;
  TIndexEvent OnColChange;  // kept for the application; the grid never calls it
  // After the current row changed; Index is the row it was.
  TIndexEvent OnRowChange;
  // At each opening of the editor: a new control to edit column Col, or none to keep the one
  // there is (the grid's own TRowGridEdit at first).
  TCreateEditor OnCreateEdit;
  // When the editor opens on a cell: the text it starts with.
  TEnterEditProc OnEnterEdit;
  // When an edited text that changed is about to be stored: the text stored.
  TExitEditProc OnValidEdit;
  // When the editor has closed on a cell.
  TCoordEvent OnExitEdit;
  // Around a sort by column Index, whether or not rows move.
  TIndexEvent OnSortStart;
  TIndexEvent OnSortEnd;
  // The sort key of a row for a column, the data cursor on it; without it, the cell's text.
  TSortGetKeyFunc OnSortGetKey;
  // The order of two keys, below 0, 0 or above 0; without it, a sort moves nothing.
  TSortCompFunc OnSortCompare;
  // True puts a blank row between two neighbours of the sorted order.
  TSortInsSepFunc OnSortInsSep;
  // Each row about to be pasted, which it may change; false leaves it out.
  TPasteFunc OnPasteRow;
  // Before the grid's own handling of the input.
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // While the grid is being loaded from a stored layout, changes are not notified.
  void BeginLoad() { ++FLoading; }
  void EndLoad() { FLoading = std::max(FLoading - 1, 0); }
  bool Loading() const { return FLoading > 0; }
  bool Modified() const { return FModified; }

  // State.
  int32_t Row() const { return FRow; }
  int32_t Col() const { return FCol; }
  int32_t TopRow() const { return FTopRow; }
  int32_t VisibleRows() const { return FVisibleRows; }
  int32_t RowTotal() const { return FModel.RowTotal(); }
  int32_t RowCapacity() const { return FModel.RowCapacity(); }
  int32_t ColCount() const { return FModel.ColCount(); }
  const TColumn& Column(int32_t Col) const { return FModel.Column(Col); }
  TRow RowRef(int32_t Row) const { return FModel.RowRef(Row); }
  QString CellText(int32_t Row, int32_t Col) const { return FModel.CellText(Row, Col); }
  int32_t SortCol() const { return FSortCol; }
  bool SortDescending() const { return FSortDescending; }
  int32_t HeaderDownCol() const { return FHeaderDownCol; }
  bool Sizing() const { return FSizing; }
  QScrollBar* ScrollBar() const { return FScrollBar; }
  QWidget* Editor() const { return FEditor; }

  // Rows and cells.
  void ResizeRows(int32_t N);
  int32_t DataRow() const { return FModel.DataRow(); }
  TRow DataRowRef() const { return FModel.DataRowRef(); }
  void SetDataRow(int32_t Row) { FModel.SetDataRow(Row); }
  TSavedDataRow SaveDataRow() const { return FModel.SaveDataRow(); }
  void RestoreDataRow(const TSavedDataRow& Saved) { FModel.RestoreDataRow(Saved); }
  void SetCell(int32_t Col, const QString& Text);
  QString GetCell(int32_t Col) const { return FModel.GetCell(Col); }
  bool IsRowEmpty(int32_t Row);
  void MoveRow(int32_t From, int32_t To) { FModel.MoveRow(From, To); }
  void SetRow(int32_t NewRow);
  virtual void DoChange();
  void SetColCount(int32_t N) { FModel.SetColCount(N); }

  // Drawing and scrolling.
  void Paint();
  void PaintRow(int32_t Row) { PaintRowRange(Row, Row); }
  void PaintCell(int32_t Row, int32_t Col);
  TRect CellRect(int32_t Row, int32_t Col) const;
  void SetTopRow(int32_t N);
  // A vertical scroll request; Pos is the thumb position for the thumb codes.
  void VScroll(TScrollCode Code, int32_t Pos = 0);

  // Input.
  // Row -1 is the header; Col is ColCount() at or beyond the last column's right edge.
  void MouseToCell(int X, int Y, int32_t& Col, int32_t& Row) const;
  void GoToRow(int32_t Row);

  // Editing and row commands.
  bool Editing() const;
  virtual void ShowEditor();
  // Puts a fresh row, or Block, before the row at Row (the blank row included), keeping the
  // current row's index; raises OnInsertRow but neither paints nor notifies a change.
  void InsertRowData(int32_t Row, std::unique_ptr<TRowBlock> Block = nullptr);
  virtual void InsertRow(int32_t Row);
  virtual void DeleteRow(int32_t Row);
  virtual void SortRows(int32_t ACol);
  virtual void CopyToClipboard();
  virtual void CutToClipboard();
  virtual void PasteFromClipboard();

  // The stored form's "ColWidths".
  void DefineProperties(TFiler& Filer) override;

 protected:
  // Painting and layout.
  void PaintRows();
  void PaintRowRange(int32_t First, int32_t Last);
  virtual void PaintHeader();
  virtual void DrawCell(int32_t Row, int32_t Col, const TRect& Rect);
  void LayoutColumns();
  void UpdateScrollBar();
  void PlaceEditor();

  // What the grid does for its input and its column names.
  void CheckAppendRow();
  bool CanSelectCell(int32_t Row, int32_t Col);
  void ColNamesChanged();

  void ReadColWidths(TReader& Reader);
  void WriteColWidths(TWriter& Writer);

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void SizeChanged();
  void ApplyBorder();
  void PlaceScrollBar();
  void ScrollBarAction(int Action);
  void FitRowHeightToFont();
  void CopyFontToCanvas();
  QColor CellColour(int32_t Row, int32_t Col) const;
  void DrawSortMark(int32_t L);
  void DrawSizingLine();
  void HeaderMouseDown(int X, int32_t Col);
  void RowMouseDown(Qt::KeyboardModifiers Shift, int32_t Row, int32_t Col);
  void EndBorderDrag();
  void HeaderClick(int X, int Y);
  void CtrlKeyDown(int Key);
  void PlainKeyDown(int Key);
  void DeleteKey();
  void StepCol(int Step);
  void SeekCol(int32_t From, int Step);
  void TypeToEdit(QChar Key);
  QLineEdit* EditControl() const;
  enum class TEditCommand { Copy, Cut, Paste };
  void EditCommand(TEditCommand Command);
  void RowsChanged(int32_t FirstRow);
  std::vector<TSortElement> GatherSortKeys(int32_t ACol);
  void PlaceSortedRows(const std::vector<TSortElement>& Items);
  void FindRowAgain(TRow Current, int32_t Distance);
  std::vector<TRow> MarkedRows() const;
  void InsertPastedRows(std::vector<std::unique_ptr<TRowBlock>> Rows);

  friend class TRowGridEdit;

  TRowGridModel FModel;
  std::unique_ptr<TColNameStrings> FColNames;
  QScrollBar* FScrollBar = nullptr;
  QPointer<QWidget> FEditor;

  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  bool FCtl3D = true;
  int32_t FDefaultRowHeight = 18;
  QColor FColorEvenRow, FColorOddRow, FColorHeader, FColorCurRow, FColorCurCell, FColorEditor,
      FColorMarkedRow;
  int32_t FTopRow = 0;
  int32_t FVisibleRows = 0;
  bool FSizing = false;
  bool FPressOutside = false;
  int32_t FSizingX = 0;
  TPenMode FSavedPenMode = TPenMode::Copy;
  bool FReadOnly = false;
  bool FModified = false;
  int FLoading = 0;
  int32_t FCol = 0;
  int32_t FRow = 0;
  int32_t FHeaderDownCol = 0;
  bool FSortEnable = false;
  int32_t FSortCol = 0;
  bool FSortDescending = false;
  int32_t FClipBoardId = 0;
};

// How the clipboard knows the private format of whole rows.
const QString& RowDataClipboardFormat();

// The grid's own editor: loads the current cell's text when it gets the focus, stores a
// changed text when it loses it, whatever takes the focus away. Enter keeps the text, Escape
// drops it; both give the focus back to the grid.
class TRowGridEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TRowGridEdit(TRowGrid* Grid);

  TRowGrid* OwnerGrid() const { return FOwnerGrid; }
  // The text the edit started with, after OnEnterEdit; a change is measured against it.
  QString OldText() const { return FOldText; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Validate();

  TRowGrid* FOwnerGrid;
  QString FOldText;

  friend class TRowGrid;
};

// Puts the grid's data cursor back however the scope ends, handlers' exceptions included.
class TDataRowGuard {
 public:
  explicit TDataRowGuard(TRowGrid& Grid) : FGrid(Grid), FSaved(Grid.SaveDataRow()) {}
  ~TDataRowGuard() { FGrid.RestoreDataRow(FSaved); }
  TDataRowGuard(const TDataRowGuard&) = delete;
  TDataRowGuard& operator=(const TDataRowGuard&) = delete;

 private:
  TRowGrid& FGrid;
  TSavedDataRow FSaved;
};
