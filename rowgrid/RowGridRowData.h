#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "rowgrid/RowGridModel.h"

// The two forms in which marked rows go to the clipboard.
//
// The private format carries rows whole. In this order, without padding, 32-bit
// little-endian integers and Windows-1252 texts ended by one NUL: the copying grid's
// ClipBoardId, its column count C, the row count R, then R records, each the row's Flags and,
// for each of the C cells, its text and its Data.
//
// The plain text has the rows' cells separated by TAB and the rows by LF, nothing after the
// last row; the system adds its own terminator.

inline constexpr char RowDataFormatName[] = "TRowGridRowData";

QByteArray EncodeRowData(int32_t ClipBoardId, int32_t ColCount, const std::vector<TRow>& Rows);

struct TRowDataPayload {
  int32_t ClipBoardId = 0;
  int32_t ColCount = 0;  // of the grid that copied
  std::vector<std::unique_ptr<TRowBlock>> Rows;
};

// The rows of a private block, made for a grid of ColCount columns: surplus cells are read
// past and dropped, missing ones stay empty with Data 0, and the mark is cleared. None when
// the block ends before what its counts announce.
std::optional<TRowDataPayload> DecodeRowData(const QByteArray& Block, int32_t ColCount);

QString RowsText(const std::vector<TRow>& Rows);
