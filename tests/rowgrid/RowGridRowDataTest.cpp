// The clipboard's two forms of marked rows, without any clipboard.
#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

#include "rowgrid/RowGridRowData.h"
#include "tests/rowgrid/RowBytes.h"

namespace {

// Each block sits behind a unique_ptr, so the TRow returned by Add stays valid as the vector
// grows. Refs lists the blocks in the order they were added.
struct Rows {
  std::vector<std::unique_ptr<TRowBlock>> blocks;
  TRow Add(uint32_t flags, std::vector<TCell> cells) {
    blocks.push_back(std::make_unique<TRowBlock>(TRowBlock{flags, std::move(cells)}));
    return blocks.back().get();
  }
  std::vector<TRow> Refs() const {
    std::vector<TRow> refs;
    for (const auto& b : blocks) refs.push_back(b.get());
    return refs;
  }
};

// Two rows of two columns, "a" "b" and "c" "", with Data and extra flag bits.
Rows TwoRows() {
  Rows rows;
  rows.Add(1, {{"a", 5}, {"b", -1}});
  // Flag bit 1 and the extra 0x100 bit together give 0x101. Decoding keeps 0x100 and clears bit 1.
  rows.Add(1 | 0x100, {{"c", 0x01020304}, {"", 0}});
  return rows;
}

// As built here, the block starts with clipboard id 7, column count 2 and row count 2. Each row
// follows as its flags, then each cell as its text and an Int32 of Data.
const QByteArray TwoRowsBlock = Int32(7) + Int32(2) + Int32(2) + Int32(1) + Text("a") + Int32(5) +
                                Text("b") + Int32(-1) + Int32(0x101) + Text("c") +
                                Int32(0x01020304) + Text("") + Int32(0);

}  // namespace

TEST(RowGridRowData, threeEmptyCellsMakeTwoTabsAndA31ByteBlock) {
  Rows rows;
  rows.Add(1, std::vector<TCell>(3));
  const QByteArray block = EncodeRowData(0, 3, rows.Refs());
  // The block is 16 header bytes (id 0, 3 columns, 1 row, flags 1), then 3 cells × (1 byte of
  // empty text + 4 bytes of Data) = 15 zero bytes, 31 in all.
  EXPECT_EQ(block, Int32(0) + Int32(3) + Int32(1) + Int32(1) + QByteArray(15, 0));
  EXPECT_EQ(block.size(), 31);
  // The system's terminator makes the third byte.
  EXPECT_EQ(RowsText(rows.Refs()), "\t\t");
}

TEST(RowGridRowData, twoRowsGoOutByteForByte) {
  const Rows rows = TwoRows();
  EXPECT_EQ(EncodeRowData(7, 2, rows.Refs()), TwoRowsBlock);
  // Cells are joined by tabs and rows by a newline, with no newline after the last row. An empty
  // last cell leaves a trailing tab.
  EXPECT_EQ(RowsText(rows.Refs()), "a\tb\nc\t");
}

TEST(RowGridRowData, textsTravelInWindows1252AndStopAtAnInnerNul) {
  Rows rows;
  rows.Add(1, {{QString::fromUtf8("é€\tx"), 0}, {QString("ab") + QChar(0) + "cd", 0}});
  const QByteArray block = EncodeRowData(1, 2, rows.Refs());
  // Offset 16 skips the four Int32 header fields. é and € become the single bytes E9 and 80, the
  // tab passes through, and the 5-byte literal includes the terminating NUL. The second text is
  // cut at its inner NUL, leaving "ab".
  EXPECT_EQ(block.mid(16), QByteArray("\xE9\x80\tx", 5) + Int32(0) + Text("ab") + Int32(0));
  const auto back = DecodeRowData(block, 2);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Rows[0]->Cells[0].Text, QString::fromUtf8("é€\tx"));
  EXPECT_EQ(back->Rows[0]->Cells[1].Text, "ab");
}

TEST(RowGridRowData, decodingUnmarksAndFitsTheRowsToTheGridsColumns) {
  struct Case {
    int32_t cols;
    std::vector<TCell> first;
  };
  for (const Case& c : {Case{2, {{"a", 5}, {"b", -1}}}, Case{1, {{"a", 5}}},
                        Case{4, {{"a", 5}, {"b", -1}, {"", 0}, {"", 0}}}}) {
    // ClipBoardId and ColCount report what was stored. Each row's cells are cut to the grid's
    // column count or padded with empty cells, and flag bit 1 is cleared.
    const auto back = DecodeRowData(TwoRowsBlock, c.cols);
    ASSERT_TRUE(back) << c.cols;
    EXPECT_EQ(back->ClipBoardId, 7);
    EXPECT_EQ(back->ColCount, 2);
    ASSERT_EQ(back->Rows.size(), 2u);
    EXPECT_EQ(back->Rows[0]->Flags, 0u);
    EXPECT_EQ(back->Rows[1]->Flags, 0x100u);
    ASSERT_EQ(back->Rows[0]->Cells.size(), c.first.size()) << c.cols;
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(back->Rows[0]->Cells[i].Text, c.first[i].Text) << c.cols << " " << i;
      EXPECT_EQ(back->Rows[0]->Cells[i].Data, c.first[i].Data) << c.cols << " " << i;
    }
    // The second row starts where the first one's surplus cells end.
    EXPECT_EQ(back->Rows[1]->Cells[0].Text, "c") << c.cols;
    EXPECT_EQ(back->Rows[1]->Cells[0].Data, 0x01020304) << c.cols;
  }
  // What follows the last record is not part of it.
  EXPECT_TRUE(DecodeRowData(TwoRowsBlock + QByteArray(8, 'x'), 2));
}

TEST(RowGridRowData, blocksThatEndBeforeTheirCountsAreRefused) {
  // Cut short at every byte.
  for (qsizetype size = 0; size < TwoRowsBlock.size(); ++size) {
    EXPECT_FALSE(DecodeRowData(TwoRowsBlock.left(size), 2)) << size;
  }
  const QByteArray header = Int32(7) + Int32(2);
  const QByteArray record = Int32(1) + Text("a") + Int32(5) + Text("b") + Int32(-1);
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"one row more than recorded", header + Int32(2) + record},
      {"negative row count", header + Int32(-1) + record},
      {"negative column count", Int32(7) + Int32(-2) + Int32(1) + record},
      {"huge row count", header + Int32(INT32_MAX) + record},
      {"huge column count", Int32(7) + Int32(INT32_MAX) + Int32(1) + record},
      {"text without its NUL", header + Int32(1) + Int32(1) + QByteArray("abcdefghij")},
  };
  for (const auto& [what, block] : cases) EXPECT_FALSE(DecodeRowData(block, 2)) << what;
}

TEST(RowGridRowData, decodingNeverLooksBeyondTheBlock) {
  // The bytes just after the block would complete its last record.
  const std::string memory = (TwoRowsBlock.left(TwoRowsBlock.size() - 6)).toStdString();
  std::string padded = memory + std::string(16, '\0');
  const QByteArray block =
      QByteArray::fromRawData(padded.data(), static_cast<qsizetype>(memory.size()));
  EXPECT_FALSE(DecodeRowData(block, 2));
  const QByteArray unended =
      QByteArray::fromRawData(padded.data(), static_cast<qsizetype>(memory.size()) - 1);
  EXPECT_FALSE(DecodeRowData(unended, 2));
}
