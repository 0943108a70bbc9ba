/*
 * Builds small wire inputs that inflate to very large replies. PackPieces feeds a head and then
 * fill bytes to deflate in 1 MiB pieces, so only the compressed stream is ever held whole. The
 * reply builders start from a small table or error reply, overwrite its counts so it claims the
 * full size, and let PackPieces supply the missing bytes. The frame helpers then wrap a packed
 * reply in the outer packet or a link frame.
 */
#include "support/HostileTradeReplies.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "support/Hd10Builder.h"
#include "support/TradeReplyBuilder.h"
#include "support/TradeWireLayout.h"

namespace testsupport {

namespace {

using namespace tradewire;

constexpr unsigned short kQueryReply = 0x600 | 0x21;
constexpr unsigned short kOuterZlib = 0x1000;
constexpr unsigned int kSessionWord = 0x11223344;
constexpr std::size_t kPiece = 1 << 20;

std::string Le32(std::uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

std::string Be32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// head, then fill bytes of filler, deflated a megabyte at a time.
PackedReply PackPieces(const std::string& head, std::uint32_t fill, char filler) {
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  const std::string piece(kPiece, filler);
  std::string out(1 << 16, '\0');
  // size counts the head plus the fill: the reply's length once inflated.
  PackedReply packed{std::string(), static_cast<std::uint32_t>(head.size()) + fill};
  const auto put = [&](const char* bytes, std::size_t size, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    z.avail_in = static_cast<uInt>(size);
    // deflate is called again as long as it fills the 64 KiB buffer whole, so all its output for
    // this input is taken before the next piece goes in.
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      packed.stream.append(out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  // Z_FINISH goes with the last input, which is the head itself when there is no fill.
  put(head.data(), head.size(), fill == 0 ? Z_FINISH : Z_NO_FLUSH);
  for (std::uint32_t left = fill; left > 0;) {
    const std::uint32_t now = left < kPiece ? left : static_cast<std::uint32_t>(kPiece);
    left -= now;
    put(piece.data(), now, left == 0 ? Z_FINISH : Z_NO_FLUSH);
  }
  deflateEnd(&z);
  return packed;
}

}  // namespace

PackedReply PackReply(const std::string& reply) { return PackPieces(reply, 0, 0); }

std::string ClearQueryReply(const std::string& table) {
  return buildReply(kQueryReply | kNotEnciphered, 0, 0, std::string(), 0, table);
}

PackedReply OneByteRowsReply(std::uint32_t rows, int columns) {
  std::vector<Hd10Column> descriptors;
  for (int i = 0; i < columns; ++i) descriptors.push_back({static_cast<unsigned short>(0x2000 | (i + 1)), 0, 0x01});
  std::string table = buildHd10(descriptors, {Hd10Row(static_cast<std::size_t>(columns), std::string("x"))});
  // Only the row count changes to rows; the table still holds one row, and the missing cells come
  // from the fill.
  table.replace(kHd10RowCountOffset, 4, Le32(rows));
  // For 3 rows of 2 columns there are 4 more one-byte cells, and the data length becomes the
  // table's size plus 4.
  const std::uint32_t cellsAfterTheFirstRow = (rows - 1) * static_cast<std::uint32_t>(columns);
  std::string head = ClearQueryReply(table);
  head.replace(kDataLengthAt, 4, Le32(static_cast<std::uint32_t>(table.size()) + cellsAfterTheFirstRow));
  return PackPieces(head, cellsAfterTheFirstRow, 'x');
}

std::string ColumnsOfOneIdReply(int columns) {
  // Zero-width texts but the last, which holds the row's one byte.
  std::vector<Hd10Column> descriptors(static_cast<std::size_t>(columns - 1), Hd10Column{0x2000 | 1, 0, 0x00});
  descriptors.push_back({0x2000 | 1, 0, 0x01});
  Hd10Row row(static_cast<std::size_t>(columns), std::string());
  row.back() = std::string("x");
  return ClearQueryReply(buildHd10(descriptors, {row}));
}

PackedReply ErrorTextReply(unsigned short typeWord, std::uint32_t size) {
  const std::string head = buildReply(typeWord | kNotEnciphered, 0, -1, "x", 0, std::string()).substr(0, kMessageAt);
  // size counts the head too, so the fill makes the reply exactly size bytes long.
  return PackPieces(head, size - static_cast<std::uint32_t>(head.size()), 'x');
}

std::string OuterZlibPacket(const PackedReply& packed) {
  std::string body = Le32(packed.size) + packed.stream;
  // For a reply of 5,000,000 bytes the body is padded with zeros to at least 5001 bytes.
  if (body.size() < packed.size / 1000 + 1) body.resize(packed.size / 1000 + 1, '\0');
  return outerPacket(kSessionWord, kNotEnciphered | kOuterZlib, body);
}

std::string LinkFrame(char kind, const std::string& body) {
  char header[14];
  // snprintf writes 12 characters and a NUL, and only the 12 are kept; a 500-byte body gives the
  // digits 000001f4.
  std::snprintf(header, sizeof header, "\xFD\xFD\xFD\xFD%08x", static_cast<unsigned int>(body.size()));
  return std::string(header, 12) + kind + body;
}

std::string V1Frame(const std::string& packet) { return LinkFrame('\x09', packet); }

std::string V2ZlibFrame(const PackedReply& packed) {
  // After the frame's kind byte, the body starts with a z of its own, then the inflated size and
  // the stream's size.
  return LinkFrame('z', "z" + Be32(packed.size) + Be32(static_cast<std::uint32_t>(packed.stream.size())) +
                            packed.stream + V2Trailer());
}

std::string V2Trailer() { return std::string({0, 0, 0, 'T'}); }

}  // namespace testsupport
