// The clipboard's private block of rows, as any program could have put it there: decoded for
// a grid of 1 to 16 columns (the first byte), or refused. What was decoded encodes to a block
// that decodes to the same rows and encodes to itself again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rowgrid/RowGridRowData.h"

namespace {

std::vector<TRow> Refs(const TRowDataPayload& Payload) {
  std::vector<TRow> rows;
  for (const auto& row : Payload.Rows) rows.push_back(row.get());
  return rows;
}

bool SameRows(const TRowDataPayload& A, const TRowDataPayload& B) {
  if (A.Rows.size() != B.Rows.size()) return false;
  for (std::size_t r = 0; r < A.Rows.size(); ++r) {
    const TRowBlock &a = *A.Rows[r], &b = *B.Rows[r];
    if (a.Flags != b.Flags || a.Cells.size() != b.Cells.size()) return false;
    for (std::size_t c = 0; c < a.Cells.size(); ++c) {
      if (a.Cells[c].Text != b.Cells[c].Text || a.Cells[c].Data != b.Cells[c].Data) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  const int32_t colCount = 1 + Data[0] % 16;
  const QByteArray block(reinterpret_cast<const char*>(Data) + 1, static_cast<qsizetype>(Size - 1));
  const auto payload = DecodeRowData(block, colCount);
  if (!payload) return 0;
  for (const auto& row : payload->Rows) {
    if (row->Cells.size() != static_cast<std::size_t>(colCount) || (row->Flags & RowMarkedFlag)) {
      std::abort();
    }
  }

  const QByteArray encoded = EncodeRowData(payload->ClipBoardId, colCount, Refs(*payload));
  const auto decoded = DecodeRowData(encoded, colCount);
  if (!decoded || decoded->ClipBoardId != payload->ClipBoardId || decoded->ColCount != colCount ||
      !SameRows(*payload, *decoded)) {
    std::abort();
  }
  if (EncodeRowData(decoded->ClipBoardId, colCount, Refs(*decoded)) != encoded) std::abort();
  return 0;
}
