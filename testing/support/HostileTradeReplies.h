#pragma once
// Trade replies a hostile server (or anyone on its path) can send: a few hundred bytes on the
// wire that unpack to the largest tables and texts the caps let through. Built for the session's
// hostile-reply tests and the benchmark of the same replies; the large ones are packed piece by
// piece, so that their builder never holds them whole.

#include <cstdint>
#include <string>

namespace testsupport {

// A reply's zlib stream and its size once inflated.
struct PackedReply {
  std::string stream;
  std::uint32_t size = 0;
};

// A decoded reply packed whole.
PackedReply PackReply(const std::string& reply);
// A query reply, not enciphered, holding the table.
std::string ClearQueryReply(const std::string& table);
// A query reply whose table has `rows` rows of `columns` one-byte text columns: every byte a cell.
PackedReply OneByteRowsReply(std::uint32_t rows, int columns = 1);
// A query reply whose table has one row under `columns` columns that all carry one id.
std::string ColumnsOfOneIdReply(int columns);
// An error reply of the type word, not enciphered, `size` bytes long, whose message runs from
// its place to the reply's end.
PackedReply ErrorTextReply(unsigned short typeWord, std::uint32_t size);

// The outer form, not enciphered, zlib inside: what a fresh session reads as well. Bytes after
// the stream pad the packet to the thousandth of the reply that the form asks for.
std::string OuterZlibPacket(const PackedReply& packed);
// A frame of the link: FD FD FD FD, the body's length in 8 hex digits, the kind, the body.
std::string LinkFrame(char kind, const std::string& body);
std::string V1Frame(const std::string& packet);
// A V2 frame of kind 'z': the sizes big-endian, the stream, the frame's trailer.
std::string V2ZlibFrame(const PackedReply& packed);
// What ends every V2 frame.
std::string V2Trailer();

}  // namespace testsupport
