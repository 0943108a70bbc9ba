#include "file/TLGzip.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <ctime>

#include "mem/TLAllocator.h"
#include "util/CTLStaticBuffer.h"

namespace pendrel {

namespace {

constexpr unsigned int kHeadLength = 10;
constexpr unsigned int kTrailerLength = 8;
constexpr unsigned int kSmallestStream = kHeadLength + kTrailerLength;
constexpr int kWindowBits = -15;  // raw deflate, no zlib wrapper
constexpr int kMemoryLevel = 8;
constexpr unsigned char kOsUnixLike = 11;

// Head flags.
constexpr unsigned char kHeadCrc = 0x02;
constexpr unsigned char kExtra = 0x04;
constexpr unsigned char kName = 0x08;
constexpr unsigned char kComment = 0x10;
constexpr unsigned char kReserved = 0xE0;

constexpr unsigned int kLargestRecordedSize = 256u << 20;

void PutLittle32(unsigned char* at, unsigned long value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

unsigned int Little32(const unsigned char* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<unsigned int>(at[3]) << 24;
}

unsigned int Little16(const unsigned char* at) { return at[0] | at[1] << 8; }

void PoolStream(z_stream& stream) {
  std::memset(&stream, 0, sizeof stream);
  stream.zalloc = g_alloc;
  stream.zfree = g_free;
  stream.opaque = nullptr;
}

void WriteHead(unsigned char* out) {
  const unsigned char head[kHeadLength] = {0x1F, 0x8B, Z_DEFLATED, 0, 0, 0, 0, 0, 0, kOsUnixLike};
  std::memcpy(out, head, kHeadLength);
  PutLittle32(out + 4, static_cast<unsigned long>(std::time(nullptr)));
}

// Moves at past a zero-terminated string; false when none ends before end.
bool SkipString(const unsigned char* stream, unsigned int end, unsigned int& at) {
  const void* zero = std::memchr(stream + at, 0, end - at);
  if (zero == nullptr) return false;
  at = static_cast<unsigned int>(static_cast<const unsigned char*>(zero) - stream) + 1;
  return true;
}

// The offset of the deflate data, read as RFC 1952 lays the head out; -1 for a head that is not
// gzip's, has reserved flags, runs into the trailer or fails its own CRC.
long DeflateStart(const unsigned char* stream, unsigned int streamLength) {
  const unsigned int end = streamLength - kTrailerLength;
  if (stream[0] != 0x1F || stream[1] != 0x8B || stream[2] != Z_DEFLATED) return -1;
  const unsigned char flags = stream[3];
  if ((flags & kReserved) != 0) return -1;
  unsigned int at = kHeadLength;
  if ((flags & kExtra) != 0) {
    if (end - at < 2 || end - at - 2 < Little16(stream + at)) return -1;
    at += 2 + Little16(stream + at);
  }
  if ((flags & kName) != 0 && !SkipString(stream, end, at)) return -1;
  if ((flags & kComment) != 0 && !SkipString(stream, end, at)) return -1;
  if ((flags & kHeadCrc) != 0) {
    if (end - at < 2) return -1;
    const unsigned long crc = crc32(0, stream, at);
    if ((crc & 0xFFFF) != Little16(stream + at)) return -1;
    at += 2;
  }
  return at;
}

// Inflates the whole body into out and checks it against the trailer; *produced set on success.
int Inflate(unsigned char* out, unsigned int capacity, const unsigned char* stream,
            unsigned int streamLength, unsigned int* produced) {
  const long start = DeflateStart(stream, streamLength);
  if (start < 0) return Z_DATA_ERROR;
  z_stream z;
  PoolStream(z);
  const int init = inflateInit2(&z, kWindowBits);
  if (init != Z_OK) return init;
  unsigned char spare = 0;  // zlib wants an output pointer even for no room
  z.next_in = const_cast<unsigned char*>(stream + start);
  z.avail_in = streamLength - kTrailerLength - static_cast<unsigned int>(start);
  z.next_out = out != nullptr ? out : &spare;
  z.avail_out = out != nullptr ? capacity : 0;
  const int result = inflate(&z, Z_FINISH);
  const unsigned int total = static_cast<unsigned int>(z.total_out);
  const bool bodyUsedUp = z.avail_in == 0;
  const bool outputFull = z.avail_out == 0;
  const int end = inflateEnd(&z);
  if (result != Z_STREAM_END) {
    if (outputFull) return Z_BUF_ERROR;
    // Input used up before the end of the deflate data: a truncated body.
    return result == Z_OK || result == Z_BUF_ERROR ? Z_DATA_ERROR : result;
  }
  const unsigned char* trailer = stream + streamLength - kTrailerLength;
  const unsigned long crc = total == 0 ? 0 : crc32(0, out, total);
  if (!bodyUsedUp || crc != Little32(trailer) || total != Little32(trailer + 4)) return Z_DATA_ERROR;
  *produced = total;
  return end;
}

}  // namespace

void* g_alloc(void*, unsigned int items, unsigned int size) {
  if (size != 0 && items > UINT_MAX / size) return nullptr;
  return TL_Allocate(items * size);
}

void g_free(void*, void* address) { TL_Deallocate(address, 0); }

int TL_gcompress(unsigned char* out, unsigned int* outLength, const unsigned char* data,
                 unsigned int length, int level) {
  if (out == nullptr || outLength == nullptr || (data == nullptr && length != 0))
    return Z_STREAM_ERROR;
  if (*outLength < kSmallestStream) return Z_BUF_ERROR;
  z_stream z;
  PoolStream(z);
  const int init = deflateInit2(&z, level, Z_DEFLATED, kWindowBits, kMemoryLevel,
                                Z_DEFAULT_STRATEGY);
  if (init != Z_OK) return init;
  unsigned char empty = 0;
  z.next_in = const_cast<unsigned char*>(data != nullptr ? data : &empty);
  z.avail_in = length;
  z.next_out = out + kHeadLength;
  z.avail_out = *outLength - kSmallestStream;
  const int result = deflate(&z, Z_FINISH);
  const unsigned int body = static_cast<unsigned int>(z.total_out);
  const int end = deflateEnd(&z);
  if (result != Z_STREAM_END) return result == Z_OK || result == Z_BUF_ERROR ? Z_BUF_ERROR : result;
  WriteHead(out);
  unsigned char* trailer = out + kHeadLength + body;
  PutLittle32(trailer, length == 0 ? 0 : crc32(0, data, length));
  PutLittle32(trailer + 4, length);
  *outLength = body + kSmallestStream;
  return end;
}

int TL_guncompress(unsigned char* out, unsigned int* outLength, const unsigned char* stream,
                   unsigned int streamLength) {
  if (outLength == nullptr || stream == nullptr) return Z_STREAM_ERROR;
  if (streamLength < kSmallestStream) return Z_DATA_ERROR;
  if (out == nullptr || *outLength == 0) {
    *outLength = Little32(stream + streamLength - 4);
    return Z_OK;
  }
  return Inflate(out, *outLength, stream, streamLength, outLength);
}

bool TL_gcompress(CTLStaticBuffer* out, const unsigned char* data, unsigned int length, int level) {
  if (out == nullptr) return false;
  const double capacity = (static_cast<double>(length) + 12) * 1.1 + 18;
  if (capacity > UINT_MAX) return false;
  unsigned int streamLength = static_cast<unsigned int>(capacity);
  auto* block = reinterpret_cast<unsigned char*>(out->Get().SetLength(streamLength));
  if (block == nullptr) return false;
  if (TL_gcompress(block, &streamLength, data, length, level) != Z_OK) return false;
  out->Get().SetLength(streamLength);
  return true;
}

bool TL_guncompress(CTLStaticBuffer* out, const unsigned char* stream, unsigned int streamLength) {
  if (out == nullptr || stream == nullptr || streamLength < kSmallestStream) return false;
  const unsigned int recorded = Little32(stream + streamLength - 4);
  if (recorded > kLargestRecordedSize ||
      recorded > static_cast<unsigned long long>(streamLength) * TL_DEFLATE_MAX_RATIO)
    return false;
  auto* block = reinterpret_cast<unsigned char*>(out->Get().SetLength(recorded));
  if (block == nullptr && recorded != 0) return false;
  unsigned int produced = 0;
  return Inflate(block, recorded, stream, streamLength, &produced) == Z_OK;
}

}  // namespace pendrel
