// The run coders of the LZP1 family: Zipup2 / Unzip2 (runs of 0x00 and 0xFF) and Zipup3 (runs of
// the byte just seen).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/lzp1/Lzp1Bits.h"
#include "config/lzp1/lzp1.h"

namespace {

constexpr uint32_t kHeader = 4;
constexpr uint32_t kDecodeSpare = 32;

using lzp1::Lzp1Reader;
using lzp1::Lzp1Writer;

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};
using HeapBytes = std::unique_ptr<unsigned char, FreeDeleter>;

bool IsRunByte(unsigned char c) { return c == 0x00 || c == 0xFF; }

uint32_t RunLength(const unsigned char* d, uint32_t n, uint32_t from, unsigned char value) {
  uint32_t length = 0;
  while (from + length < n && d[from + length] == value) ++length;
  return length;
}

// Room for the worst case: a pair costs a bit beyond its bytes, the last one may need a filler.
HeapBytes NewWorkArea(uint32_t n) {
  return HeapBytes(static_cast<unsigned char*>(std::malloc(static_cast<size_t>(n) + n / 8 + 16)));
}

uint32_t Finish(const unsigned char* area, uint32_t used, uint32_t n, unsigned char** out) {
  auto* result = static_cast<unsigned char*>(std::malloc(used));
  if (result == nullptr) return 0;
  std::memcpy(result, area, used);
  putul(n, result);
  *out = result;
  return used;
}

void EmitLiteralPair(Lzp1Writer& writer, unsigned char first, unsigned char second) {
  writer.Flag(0);
  writer.Byte(first);
  writer.Byte(second);
}

}  // namespace

extern "C" {

uint32_t Zipup2(const unsigned char* d, uint32_t n, unsigned char** out) {
  *out = nullptr;
  HeapBytes area = NewWorkArea(n);
  if (!area) return 0;
  Lzp1Writer writer(area.get(), kHeader);
  uint32_t i = 0;
  while (i < n) {
    const unsigned char c = d[i];
    uint32_t from = i;
    if (IsRunByte(c)) {
      writer.Flags(0b11, 2);
    } else if (i + 1 == n) {
      EmitLiteralPair(writer, c, lzp1::kFiller);
      ++i;
      continue;
    } else if (!IsRunByte(d[i + 1])) {
      EmitLiteralPair(writer, c, d[i + 1]);
      i += 2;
      continue;
    } else {
      writer.Flags(0b10, 2);
      writer.Byte(c);
      from = i + 1;
    }
    const unsigned char value = d[from];
    writer.Flag(value == 0xFF);
    const uint32_t length = RunLength(d, n, from, value);
    writer.Length(length, true);
    i = from + length;
  }
  return Finish(area.get(), writer.Close(), n, out);
}

uint32_t Unzip2(const unsigned char* stream, uint32_t length, unsigned char** out) {
  *out = nullptr;
  if (length < kHeader + 1) return 0;
  const uint32_t n = getul(stream);
  if (n == 0 || n > LZP1_MAX_LENGTH || n / LZP1_MAX_RUN_RATIO >= length) return 0;
  HeapBytes output(static_cast<unsigned char*>(std::calloc(n + kDecodeSpare, 1)));
  if (!output) return 0;
  unsigned char* d = output.get();
  Lzp1Reader reader(stream, length, kHeader);
  uint32_t i = 0;
  while (i < n) {
    bool run = true;
    if (reader.Flag() == 0) {
      d[i] = reader.Byte();
      d[i + 1] = reader.Byte();  // a filler lands in the spare room at n
      i += 2;
      run = false;
    } else if (reader.Flag() == 0) {
      d[i++] = reader.Byte();
    }
    if (run) {
      const unsigned char value = reader.Flag() ? 0xFF : 0x00;
      const uint32_t count = reader.Length(true);
      if (count == 0 || i >= n || count > n - i) return 0;
      std::memset(d + i, value, count);
      i += count;
    }
    if (reader.failed()) return 0;
  }
  if (i > n + 1) return 0;
  *out = output.release();
  return n;
}

uint32_t Zipup3(const unsigned char* d, uint32_t n, unsigned char** out) {
  *out = nullptr;
  if (n == 0) return 0;
  HeapBytes area = NewWorkArea(n);
  if (!area) return 0;
  Lzp1Writer writer(area.get(), kHeader);
  writer.Byte(d[0]);
  unsigned char previous = d[0];
  uint32_t i = 1;
  while (i < n) {
    const unsigned char c = d[i];
    uint32_t from = i;
    if (c == previous) {
      writer.Flags(0b11, 2);
    } else if (i + 1 == n) {
      EmitLiteralPair(writer, c, lzp1::kFiller);
      ++i;
      continue;
    } else {
      previous = d[i + 1];
      if (c != previous) {
        EmitLiteralPair(writer, c, previous);
        i += 2;
        continue;
      }
      writer.Flags(0b10, 2);
      writer.Byte(c);
      from = i + 1;
    }
    const uint32_t length = RunLength(d, n, from, previous);
    writer.Length(length, true);
    i = from + length;
  }
  return Finish(area.get(), writer.Close(), n, out);
}

}
