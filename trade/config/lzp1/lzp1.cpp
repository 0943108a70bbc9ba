#include "config/lzp1/lzp1.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/lzp1/Lzp1Bits.h"

namespace {

constexpr uint32_t kHeader = 4;
constexpr uint32_t kStoredPrefix = 4;
constexpr uint32_t kTableSize = 65536;
constexpr uint32_t kDecodeSpare = 8;

using lzp1::Lzp1Reader;
using lzp1::Lzp1Writer;

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};
using HeapBytes = std::unique_ptr<unsigned char, FreeDeleter>;
using PositionTable = std::unique_ptr<uint32_t, FreeDeleter>;

// Every entry starts at position 0, so an unwritten context predicts the first bytes.
PositionTable NewTable() {
  return PositionTable(static_cast<uint32_t*>(std::calloc(kTableSize, sizeof(uint32_t))));
}

uint32_t Hash(const unsigned char* d, uint32_t i) {
  return ((static_cast<uint32_t>(d[i - 2]) << 7) ^ d[i - 1] ^ (static_cast<uint32_t>(d[i - 3]) << 11)) &
         0xFFFF;
}

uint32_t MatchLength(const unsigned char* d, uint32_t n, uint32_t from, uint32_t at) {
  uint32_t length = 0;
  while (at + length < n && d[from + length] == d[at + length]) ++length;
  return length;
}

// Copies the used work area behind the big-endian length into a new exact-size buffer.
uint32_t Finish(const unsigned char* area, uint32_t used, uint32_t n, unsigned char** out) {
  auto* result = static_cast<unsigned char*>(std::malloc(kHeader + used));
  if (result == nullptr) return 0;
  putul(n, result);
  std::memcpy(result + kHeader, area, used);
  *out = result;
  return kHeader + used;
}

// Worst case of every coder: flag 0 carries two bytes with one bit, the last pair may need a
// filler and the last control byte is always written.
size_t WorkAreaSize(uint32_t n) { return static_cast<size_t>(n) + n / 8 + 16; }

// Decodes the match at i; false when the stream is damaged or the match runs past n.
bool DecodeMatch(Lzp1Reader& reader, uint32_t* table, unsigned char* d, uint32_t n, uint32_t& i) {
  const uint32_t k = Hash(d, i);
  const uint32_t from = table[k];
  table[k] = i;
  const uint32_t length = reader.Length(false);
  if (length == 0 || length > n - i) return false;
  for (uint32_t j = 0; j < length; ++j) d[i + j] = d[from + j];
  i += length;
  return true;
}

}  // namespace

extern "C" {

void putul(uint32_t value, unsigned char* destination) {
  destination[0] = static_cast<unsigned char>(value >> 24);
  destination[1] = static_cast<unsigned char>(value >> 16);
  destination[2] = static_cast<unsigned char>(value >> 8);
  destination[3] = static_cast<unsigned char>(value);
}

uint32_t getul(const unsigned char* source) {
  return static_cast<uint32_t>(source[0]) << 24 | static_cast<uint32_t>(source[1]) << 16 |
         static_cast<uint32_t>(source[2]) << 8 | source[3];
}

void FreeMiddle(unsigned char** buffer) {
  if (buffer == nullptr || *buffer == nullptr) return;
  std::free(*buffer);
  *buffer = nullptr;
}

uint32_t Zipup(const unsigned char* d, uint32_t n, unsigned char** out) {
  *out = nullptr;
  if (n == 0) return 0;
  HeapBytes area(static_cast<unsigned char*>(std::malloc(WorkAreaSize(n))));
  PositionTable table = NewTable();
  if (!area || !table) return 0;
  uint32_t* t = table.get();
  // Fewer than four bytes are stored zero-padded; the length tells the decoder how many count.
  std::memset(area.get(), 0, kStoredPrefix);
  std::memcpy(area.get(), d, n < kStoredPrefix ? n : kStoredPrefix);
  Lzp1Writer writer(area.get(), kStoredPrefix);
  uint32_t i = kStoredPrefix;
  while (i < n) {
    const uint32_t k = Hash(d, i);
    uint32_t from = t[k];
    t[k] = i;
    uint32_t at = i;
    if (d[from] == d[i]) {
      writer.Flags(0b11, 2);
    } else {
      const uint32_t k2 = Hash(d, i + 1);
      from = t[k2];
      t[k2] = i + 1;
      if (i + 1 >= n - 1 || d[from] != d[i + 1]) {
        writer.Flag(0);
        writer.Byte(d[i]);
        writer.Byte(i + 1 < n ? d[i + 1] : lzp1::kFiller);
        i += 2;
        continue;
      }
      writer.Flags(0b10, 2);
      writer.Byte(d[i]);
      at = i + 1;
    }
    const uint32_t length = MatchLength(d, n, from, at);
    writer.Length(length, false);
    i = at + length;
  }
  return Finish(area.get(), writer.Close(), n, out);
}

uint32_t Unzip(const unsigned char* stream, uint32_t length, unsigned char** out) {
  *out = nullptr;
  if (length < kHeader) return 0;
  const uint32_t n = getul(stream);
  if (n == 0 || n > LZP1_MAX_LENGTH || length < kHeader + kStoredPrefix + 1) return 0;
  if (n / LZP1_MAX_RATIO >= length) return 0;
  HeapBytes output(static_cast<unsigned char*>(std::calloc(n + kDecodeSpare, 1)));
  PositionTable table = NewTable();
  if (!output || !table) return 0;
  unsigned char* d = output.get();
  uint32_t* t = table.get();
  std::memcpy(d, stream + kHeader, n < kStoredPrefix ? n : kStoredPrefix);
  Lzp1Reader reader(stream, length, kHeader + kStoredPrefix);
  uint32_t i = n < kStoredPrefix ? n : kStoredPrefix;
  while (i < n) {
    if (reader.Flag() == 0) {
      t[Hash(d, i)] = i;
      d[i] = reader.Byte();
      t[Hash(d, i + 1)] = i + 1;
      d[i + 1] = reader.Byte();  // a filler lands in the spare room at n
      i += 2;
    } else {
      if (reader.Flag() == 0) {
        t[Hash(d, i)] = i;
        d[i] = reader.Byte();
        ++i;
      }
      if (!DecodeMatch(reader, t, d, n, i)) return 0;
    }
    if (reader.failed()) return 0;
  }
  if (reader.failed() || i > n + 1) return 0;
  *out = output.release();
  return n;
}

}
