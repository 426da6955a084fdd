#include "rowgrid/RowGridRowData.h"

#include <QStringList>
#include <cstring>
#include <string>

#include "platform/Ansi.h"

namespace {

void PutInt32(QByteArray& Out, int32_t Value) {
  const auto bits = static_cast<uint32_t>(Value);
  for (int i = 0; i < 4; ++i) Out.append(static_cast<char>(bits >> (8 * i)));
}

// A text of the block ends at its NUL, so an inner NUL would cut the record in two: the
// text goes out up to it.
void PutText(QByteArray& Out, const QString& Text) {
  std::string octets = Ansi::DepuisQString(Text);
  octets.resize(std::strlen(octets.c_str()));
  Out.append(octets.c_str(), static_cast<qsizetype>(octets.size()) + 1);
}

// Reads a block from its start and refuses to go beyond its end.
class TBlockReader {
 public:
  explicit TBlockReader(const QByteArray& Block)
      : FData(Block.constData()), FLeft(static_cast<std::size_t>(Block.size())) {}

  std::size_t Left() const { return FLeft; }

  bool Int32(int32_t& Value) {
    if (FLeft < 4) return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits |= static_cast<uint32_t>(static_cast<uint8_t>(FData[i])) << (8 * i);
    Value = static_cast<int32_t>(bits);
    Skip(4);
    return true;
  }

  bool Text(QString& Value) {
    const void* nul = std::memchr(FData, 0, FLeft);
    if (!nul) return false;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(nul) - FData);
    Value = Ansi::VersQString(std::string(FData, length));
    Skip(length + 1);
    return true;
  }

 private:
  void Skip(std::size_t N) {
    FData += N;
    FLeft -= N;
  }

  const char* FData;
  std::size_t FLeft;
};

std::unique_ptr<TRowBlock> ReadRecord(TBlockReader& In, int32_t RecordCols, int32_t ColCount) {
  auto row = std::make_unique<TRowBlock>();
  row->Cells.resize(static_cast<std::size_t>(ColCount));
  int32_t flags = 0;
  if (!In.Int32(flags)) return nullptr;
  row->Flags = static_cast<uint32_t>(flags) & ~RowMarkedFlag;
  TCell cell;
  for (int32_t c = 0; c < RecordCols; ++c) {
    if (!In.Text(cell.Text) || !In.Int32(cell.Data)) return nullptr;
    if (c < ColCount) row->Cells[static_cast<std::size_t>(c)] = cell;
  }
  return row;
}

}  // namespace

QByteArray EncodeRowData(int32_t ClipBoardId, int32_t ColCount, const std::vector<TRow>& Rows) {
  QByteArray out;
  PutInt32(out, ClipBoardId);
  PutInt32(out, ColCount);
  PutInt32(out, static_cast<int32_t>(Rows.size()));
  for (const TRow row : Rows) {
    PutInt32(out, static_cast<int32_t>(row->Flags));
    for (int32_t c = 0; c < ColCount; ++c) {
      const TCell& cell = row->Cells[static_cast<std::size_t>(c)];
      PutText(out, cell.Text);
      PutInt32(out, cell.Data);
    }
  }
  return out;
}

std::optional<TRowDataPayload> DecodeRowData(const QByteArray& Block, int32_t ColCount) {
  TBlockReader in(Block);
  TRowDataPayload payload;
  int32_t count = 0;
  if (!in.Int32(payload.ClipBoardId) || !in.Int32(payload.ColCount) || !in.Int32(count)) {
    return std::nullopt;
  }
  if (payload.ColCount < 0 || count < 0) return std::nullopt;
  // Every record takes at least its flags and, per cell, a NUL and an integer: a count that
  // cannot fit is refused before anything is made for it.
  const uint64_t leastRecord = 4 + 5 * static_cast<uint64_t>(payload.ColCount);
  if (static_cast<uint64_t>(count) > in.Left() / leastRecord) return std::nullopt;
  for (int32_t r = 0; r < count; ++r) {
    auto row = ReadRecord(in, payload.ColCount, ColCount);
    if (!row) return std::nullopt;
    payload.Rows.push_back(std::move(row));
  }
  // Bytes after the last record are left alone: the system may round a block up.
  return payload;
}

QString RowsText(const std::vector<TRow>& Rows) {
  QStringList lines;
  for (const TRow row : Rows) {
    QStringList cells;
    for (const TCell& cell : row->Cells) cells << cell.Text;
    lines << cells.join('\t');
  }
  return lines.join('\n');
}
