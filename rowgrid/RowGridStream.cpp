// The column widths in the stored form of the grid's window.
#include "rowgrid/UC_RowGrid.h"

void TRowGrid::DefineProperties(TFiler& Filer) {
  TPersistent::DefineProperties(Filer);
  Filer.DefineProperty(
      "ColWidths", [this](TReader& Reader) { ReadColWidths(Reader); },
      [this](TWriter& Writer) { WriteColWidths(Writer); }, ColCount() != 0);
}

// Exactly one width a column. Only their proportions are kept; every width but the first is
// at least 10, a negative first width counts as nothing, and widths that add up to nothing
// give equal shares.
void TRowGrid::ReadColWidths(TReader& Reader) {
  std::vector<int32_t> widths(static_cast<std::size_t>(ColCount()));
  Reader.ReadListBegin();
  for (int32_t& width : widths) width = Reader.ReadInteger();
  Reader.ReadListEnd();
  SetColWidths(widths);
}

// The pixel widths of the last layout.
void TRowGrid::WriteColWidths(TWriter& Writer) {
  Writer.WriteListBegin();
  for (int32_t width : ColWidths()) Writer.WriteInteger(width);
  Writer.WriteListEnd();
}
