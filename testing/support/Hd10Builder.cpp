/*
 * Lays out an hd1.0 table in one zero-filled string: a 16-byte head (the name with its NUL, row
 * count, data offset, row size, column count), a 4-byte descriptor per column, 16-byte captions
 * when any column has one, then the rows, with the memo bytes appended whole. hd10FieldSize gives
 * each column's width, and the row's width is their sum, so every offset follows from it. For two
 * columns with captions the data starts at 16 + 2 * 20 = 56 and the captions at 56 - 32 = 24.
 */
#include "Hd10Builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// The field size of a column in a row.
int hd10FieldSize(const Hd10Column& column) {
  // Only the type bits decide: 0x3000 and 0x4000 take 4 bytes, 0x5000 and 0x6000 take 8, and any
  // other type takes sizeByte bytes.
  switch (column.word & 0x7000) {
    case 0x3000:
    case 0x4000:
      return 4;
    case 0x5000:
    case 0x6000:
      return 8;
    default:
      return column.sizeByte;
  }
}

template <class T>
void Put(std::string& out, std::size_t at, T value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

bool AnyCaption(const std::vector<Hd10Column>& columns) {
  for (const Hd10Column& column : columns)
    if (!column.caption.empty()) return true;
  return false;
}

void PutCell(std::string& out, std::size_t at, const Hd10Column& column, const Hd10Cell& cell) {
  // Each cell is copied as the bytes of its own type: an int as 4 bytes, a double as 8, a memo as
  // its two 32-bit numbers.
  if (const int* number = std::get_if<int>(&cell))
    Put(out, at, static_cast<std::int32_t>(*number));
  else if (const double* decimal = std::get_if<double>(&cell))
    Put(out, at, *decimal);
  else if (const Hd10Memo* memo = std::get_if<Hd10Memo>(&cell))
    Put(out, at, *memo);
  else {
    const std::string& text = std::get<std::string>(cell);
    // A text longer than the field is cut; a shorter one leaves the rest of the field zero.
    std::memcpy(out.data() + at, text.data(), std::min<std::size_t>(text.size(), hd10FieldSize(column)));
  }
}

}  // namespace

std::string buildHd10(const std::vector<Hd10Column>& columns, const std::vector<Hd10Row>& rows,
                      const std::string& memo) {
  int rowSize = 0;
  for (const Hd10Column& column : columns) rowSize += hd10FieldSize(column);
  const bool captions = AnyCaption(columns);
  // Each column takes 4 descriptor bytes, plus 16 caption bytes when any column has a caption.
  const std::size_t dataOffset = kHd10DescriptorsOffset + columns.size() * (captions ? 20 : 4);
  std::string out(dataOffset + rows.size() * static_cast<std::size_t>(rowSize), '\0');
  std::memcpy(out.data(), "hd1.0", 6);
  Put(out, kHd10RowCountOffset, static_cast<std::int32_t>(rows.size()));
  Put(out, kHd10DataOffsetOffset, static_cast<std::uint16_t>(dataOffset));
  Put(out, kHd10RowSizeOffset, static_cast<std::uint16_t>(rowSize));
  Put(out, kHd10ColumnCountOffset, static_cast<std::uint16_t>(columns.size()));
  const std::size_t captionsAt = dataOffset - (captions ? 16 * columns.size() : 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Hd10Column& column = columns[i];
    const std::size_t at = kHd10DescriptorsOffset + 4 * i;
    Put(out, at, column.word);
    // 0x01 marks a column with a caption; when captions are written, the slot of a column without
    // one stays zero.
    out[at + 2] = static_cast<char>(column.flags | (column.caption.empty() ? 0 : 0x01));
    out[at + 3] = static_cast<char>(column.sizeByte);
    if (captions)
      std::memcpy(out.data() + captionsAt + 16 * i, column.caption.data(), std::min<std::size_t>(column.caption.size(), 16));
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A row of the wrong width throws, and the partly written string is dropped.
    if (rows[r].size() != columns.size()) throw std::invalid_argument("buildHd10: row width");
    std::size_t at = dataOffset + r * static_cast<std::size_t>(rowSize);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      PutCell(out, at, columns[i], rows[r][i]);
      at += static_cast<std::size_t>(hd10FieldSize(columns[i]));
    }
  }
  return out + memo;
}

}  // namespace testsupport
