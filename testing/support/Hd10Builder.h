#pragma once
// Writes result tables in the trade server's "hd1.0" format (little-endian), for the tests, the
// fuzz seeds and the fake trade server. Captions are written when any column has one.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace testsupport {

struct Hd10Column {
  unsigned short word;  // column id | type (0x2000 text, 0x3000 integer, 0x5000 decimal, 0x6000 memo)
  unsigned char flags = 0;  // 0x20 key column, 0x10 option, 0x40/0x80 align; 0x01 is set for a caption
  unsigned char sizeByte = 0;  // display width << 4, plus decimals; a text's field size
  std::string caption{};
};

// A memo cell: its place in the memo area passed to buildHd10.
struct Hd10Memo {
  std::uint32_t offset;
  std::uint32_t length;
};

using Hd10Cell = std::variant<int, double, std::string, Hd10Memo>;
using Hd10Row = std::vector<Hd10Cell>;

// Offsets of the head's fields, for tests that corrupt them.
inline constexpr int kHd10RowCountOffset = 6;
inline constexpr int kHd10DataOffsetOffset = 10;
inline constexpr int kHd10RowSizeOffset = 12;
inline constexpr int kHd10ColumnCountOffset = 14;
inline constexpr int kHd10DescriptorsOffset = 16;

// The whole table: head, descriptors, captions, rows (each cell in its column's field, texts
// cut to the field) and memo bytes behind them.
std::string buildHd10(const std::vector<Hd10Column>& columns, const std::vector<Hd10Row>& rows,
                      const std::string& memo = {});

}  // namespace testsupport
