/*
 * Checks an hd1.0 table in place and keeps a pointer into the caller's buffer rather than a copy,
 * so the buffer must outlive every pointer returned by Row, Caption and Memo. Read runs the steps
 * in order: ReadHead checks the head's sizes against the buffer, ReadColumns gives each column its
 * place in the row, MemosInside keeps every memo cell inside the memo area, and then come the cost
 * limits and MemosApart. Superseded columns are marked only when every check passes. Any other
 * outcome clears the columns, so Columns() is empty unless Read answered Table.
 */
#include "trade_client/Hd10TableLayout.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char kMagic[] = "hd1.0";  // with its NUL, six bytes

// Types 0x3000 and 0x4000 take 4 bytes and types 0x5000 and 0x6000 take 8; a 0x6000 field holds a
// memo offset and a memo length. Every other type takes its size byte.
int FieldSize(unsigned short type, unsigned char sizeByte) {
  switch (type) {
    case 0x3000:
    case 0x4000:
      return 4;
    case 0x5000:
    case 0x6000:
      return 8;
    default:
      return sizeByte;
  }
}

}  // namespace

Hd10TableLayout::Result Hd10TableLayout::Read(const unsigned char* data, int length) {
  m_columns.clear();
  // Reset here so that a Read that fails early reports no columns left over from an earlier table.
  m_readColumns = 0;
  if (data == nullptr || length < 1) return Result::NoData;
  m_data = data;
  Result result = Result::Table;
  // The column limit is checked before ReadColumns reserves space for the columns. The structural
  // checks answer NotTable before the cost checks can answer Refused.
  if (!ReadHead(length))
    result = Result::NotTable;
  else if (m_columnCount > kMaxColumns)
    result = Result::Refused;
  else if (!ReadColumns() || !MemosInside())
    result = Result::NotTable;
  else if (static_cast<long long>(m_rows) * m_columnCount > kMaxCells || !MemosApart())
    result = Result::Refused;
  if (result == Result::Table)
    MarkSupersededColumns();
  else
    m_columns.clear();
  return result;
}

bool Hd10TableLayout::ReadHead(int length) {
  if (length < kHeadSize || std::memcmp(m_data, kMagic, sizeof kMagic) != 0) return false;
  // The fields follow the six magic bytes: rows at 6–9, then the data offset, row size and column
  // count at 10, 12 and 14.
  m_rows = Little<std::int32_t>(m_data + 6);
  m_dataOffset = Little<std::uint16_t>(m_data + 10);
  m_rowSize = Little<std::uint16_t>(m_data + 12);
  m_columnCount = Little<std::uint16_t>(m_data + 14);
  if (m_rows < 0 || m_rowSize == 0 || m_columnCount == 0) return false;
  // Example: 3 columns end their descriptors at 16 + 12 = 28, so the data offset must be at least
  // 28. The long long sums keep rows times row size from overflowing int.
  const long long descriptorsEnd = kHeadSize + static_cast<long long>(kDescriptorSize) * m_columnCount;
  const long long rowsEnd = m_dataOffset + static_cast<long long>(m_rows) * m_rowSize;
  if (descriptorsEnd > m_dataOffset || rowsEnd > length) return false;
  // Zero-width columns could otherwise make the cells outnumber the bytes many times over.
  if (static_cast<long long>(m_rows) * m_columnCount > length) return false;
  // Any gap between the descriptors and the data offset is taken to hold captions.
  m_hasCaptions = m_dataOffset > descriptorsEnd;
  // Captions sit between the descriptors and the rows; any other place is not this format.
  if (m_hasCaptions &&
      m_dataOffset - static_cast<long long>(kCaptionSize) * m_columnCount < descriptorsEnd)
    return false;
  // The memo area is everything after the rows and may be empty.
  m_memoArea = m_data + rowsEnd;
  m_memoLength = length - rowsEnd;
  return true;
}

bool Hd10TableLayout::ReadColumns() {
  m_columns.reserve(static_cast<std::size_t>(m_columnCount));
  int fieldOffset = 0;
  for (int i = 0; i < m_columnCount; ++i) {
    const unsigned char* descriptor = m_data + kHeadSize + kDescriptorSize * i;
    const unsigned short word = Little<std::uint16_t>(descriptor);
    // Bits 0x8FFF of the column word are the id and bits 0x7000 are the type; descriptor byte 2
    // holds the flags and byte 3 the size byte.
    Column column{word & kColumnIdMask, static_cast<unsigned short>(word & 0x7000), descriptor[2],
                  descriptor[3], fieldOffset, 0, false};
    column.fieldSize = FieldSize(column.type, column.sizeByte);
    // Fields are packed in descriptor order from the start of the row. Example: with a row size of
    // 12, a 0x3000 column at 0 and a 0x5000 column at 4 end at 12 and fit, and any further nonzero
    // field fails. Zero-size fields are allowed.
    if (fieldOffset + column.fieldSize > m_rowSize) return false;
    fieldOffset += column.fieldSize;
    m_columns.push_back(column);
  }
  return true;
}

void Hd10TableLayout::MarkSupersededColumns() {
  // Indexed by the masked id, so 0x9000 entries cover every possible id.
  std::vector<bool> seen(kColumnIdMask + 1, false);
  // Walking backwards, the first time an id is seen is at its last column, which is kept; earlier
  // columns with that id are superseded. m_readColumns ends as the number of distinct ids.
  for (auto column = m_columns.rbegin(); column != m_columns.rend(); ++column) {
    column->superseded = seen[column->id];
    seen[column->id] = true;
    if (!column->superseded) ++m_readColumns;
  }
}

bool Hd10TableLayout::MemosInside() const {
  for (const Column& column : m_columns) {
    if (column.type != 0x6000) continue;
    for (int row = 0; row < m_rows; ++row) {
      // ReadColumns already fitted this 8-byte field inside the row, so both words lie inside the
      // buffer.
      const unsigned char* field = Row(row) + column.fieldOffset;
      // Summed in long long so that offset plus length cannot wrap: an offset of 0xFFFFFFF0 with a
      // length of 0x20 gives 2^32 + 16 and fails the check.
      const long long end = static_cast<long long>(Little<std::uint32_t>(field)) +
                            Little<std::uint32_t>(field + 4);
      if (end > m_memoLength) return false;
    }
  }
  return true;
}

// Each non-empty memo cell's bytes are its own: no two cells share a byte of the area.
bool Hd10TableLayout::MemosApart() const {
  // Zero-length cells are skipped, so any number of empty memos may name the same offset.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // offset, length
  for (const Column& column : m_columns) {
    if (column.type != 0x6000) continue;
    for (int row = 0; row < m_rows; ++row) {
      const unsigned char* field = Row(row) + column.fieldOffset;
      const std::uint32_t length = Little<std::uint32_t>(field + 4);
      if (length > 0) spans.emplace_back(Little<std::uint32_t>(field), length);
    }
  }
  // After sorting by offset, each span must start at or after the end of the one before it.
  // Touching spans such as (0,10) and (10,5) pass, while (0,10) and (8,5) fail.
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) {
    const long long previousEnd = static_cast<long long>(spans[i - 1].first) + spans[i - 1].second;
    if (spans[i].first < previousEnd) return false;
  }
  return true;
}

const unsigned char* Hd10TableLayout::Row(int index) const {
  // No range check is made; index must lie in [0, RowCount()).
  return m_data + m_dataOffset + static_cast<long long>(index) * m_rowSize;
}

const unsigned char* Hd10TableLayout::Caption(int column) const {
  // Captions are the last 16 times the column count bytes before the rows: column 0 starts at d -
  // 16c and the last column at d - 16.
  return m_data + m_dataOffset - kCaptionSize * (m_columnCount - column);
}

const unsigned char* Hd10TableLayout::Memo(const unsigned char* field, std::uint32_t& length) const {
  length = Little<std::uint32_t>(field + 4);
  // The offset is counted from the start of the memo area, not from the start of the buffer.
  return m_memoArea + Little<std::uint32_t>(field);
}
