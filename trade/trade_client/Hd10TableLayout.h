#pragma once
// The checked layout of an "hd1.0" result table: head, column descriptors with their field
// places, caption and variable areas. Every size inside the table is checked against the
// buffer before anything is read through it, memo cells included.
//
// A table that would cost far more than its bytes is refused: more than kMaxColumns columns (each
// column is a record with a property map, and no broker's table is that wide), more than
// kMaxCells cells (the cap of the quote side's record tables), or memo cells whose bytes overlap
// (each cell gets its own copy, so one area named by every row would be copied once a row).
// Of columns that share an id only the last is read (readers find a column by its id, and the
// last one is what they found): a repeated id costs nothing beyond the column that is read.
//
// Layout (little-endian): "hd1.0\0", row count (i32), data offset d (u16), row size s (u16),
// column count c (u16), c descriptors of 4 bytes (column word, flags, size byte), 16-byte
// captions at d - 16c when d > 16 + 4c, r rows of s bytes at d, then the memo area.

#include <cstdint>
#include <cstring>
#include <vector>

class Hd10TableLayout {
 public:
  static constexpr int kHeadSize = 16;
  static constexpr int kDescriptorSize = 4;
  static constexpr int kCaptionSize = 16;
  static constexpr int kMemoCellSize = 8;
  static constexpr unsigned char FLAG_CAPTION = 0x01;
  static constexpr unsigned char FLAG_OPTION1 = 0x10;
  static constexpr unsigned char FLAG_KEY = 0x20;
  static constexpr unsigned char FLAG_ALIGN2 = 0x40;
  static constexpr unsigned char FLAG_ALIGN1 = 0x80;
  static constexpr long long kMaxCells = 1 << 20;
  // The widest query a broker answers has well under a hundred fields.
  static constexpr int kMaxColumns = 512;
  // Column ids are 12 bits and the 0x8000 bit.
  static constexpr unsigned int kColumnIdMask = 0x8FFF;

  struct Column {
    unsigned int id;
    unsigned short type;  // as sent: 0x1000 is not yet folded into 0x2000
    unsigned char flags;
    unsigned char sizeByte;
    int fieldOffset;
    int fieldSize;
    bool superseded;  // a later column has the same id
  };

  // Refused: a well-formed table too costly to read (see above).
  enum class Result { NoData, NotTable, Refused, Table };

  // A little-endian number of the table, read where it lies.
  template <class T>
  static T Little(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }

  Result Read(const unsigned char* data, int length);

  int RowCount() const { return m_rows; }
  int RowSize() const { return m_rowSize; }
  bool HasCaptions() const { return m_hasCaptions; }
  const std::vector<Column>& Columns() const { return m_columns; }
  // The columns that are not superseded.
  int ReadColumnCount() const { return m_readColumns; }
  const unsigned char* Row(int index) const;
  // The 16 bytes of the column's caption (only when HasCaptions()).
  const unsigned char* Caption(int column) const;
  // The memo bytes of a cell field; its place was checked by Read.
  const unsigned char* Memo(const unsigned char* field, std::uint32_t& length) const;

 private:
  bool ReadHead(int length);
  bool ReadColumns();
  void MarkSupersededColumns();
  bool MemosInside() const;
  bool MemosApart() const;

  const unsigned char* m_data = nullptr;
  int m_rows = 0;
  int m_dataOffset = 0;
  int m_rowSize = 0;
  int m_columnCount = 0;
  int m_readColumns = 0;
  bool m_hasCaptions = false;
  const unsigned char* m_memoArea = nullptr;
  long long m_memoLength = 0;
  std::vector<Column> m_columns;
};
