#include "clientinterface/AnnouncedInflate.h"

#include <zlib.h>

#include <algorithm>

#include "util/CTLSmartBuffer.h"

namespace {

bool WithinReach(uint32_t packedLength, uint32_t announced) {
  return announced > 0 &&
         static_cast<uint64_t>(announced) <= static_cast<uint64_t>(packedLength) * TL_INFLATE_MAX_RATIO;
}

// Inflates until announced bytes came out or the stream stops; the bytes produced.
uint32_t InflateInSteps(z_stream& stream, uint32_t announced, pendrel::CTLSmartBuffer& out, int& result) {
  uint32_t produced = 0;
  result = Z_OK;
  while (result == Z_OK && produced < announced) {
    const uint32_t step = std::min(announced - produced, std::max(TL_INFLATE_FIRST_STEP, produced));
    char* room = out.AllocBuffer(static_cast<int>(step), -1);
    if (room == nullptr) return produced;
    stream.next_out = reinterpret_cast<Bytef*>(room);
    stream.avail_out = step;
    result = inflate(&stream, Z_NO_FLUSH);
    const uint32_t got = step - stream.avail_out;
    out.CommitData(static_cast<int>(got));
    produced += got;
  }
  return produced;
}

// True when the stream ends here, without a byte more.
bool EndsHere(z_stream& stream, int result) {
  if (result == Z_STREAM_END) return true;
  if (result != Z_OK) return false;
  Bytef spare = 0;
  stream.next_out = &spare;
  stream.avail_out = 1;
  return inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END && stream.avail_out == 1;
}

}  // namespace

bool InflateAnnounced(const char* packed, uint32_t packedLength, uint32_t announced,
                      pendrel::CTLSmartBuffer& out) {
  if (packed == nullptr || !WithinReach(packedLength, announced)) return false;
  z_stream stream{};
  stream.zalloc = pendrel::g_alloc;
  stream.zfree = pendrel::g_free;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
  stream.avail_in = packedLength;
  if (inflateInit(&stream) != Z_OK) return false;
  int before = 0;
  out.GetDataBuffer(before);
  int result = Z_OK;
  const uint32_t produced = InflateInSteps(stream, announced, out, result);
  const bool whole = produced == announced && EndsHere(stream, result);
  inflateEnd(&stream);
  if (!whole) out.SetDataLength(before);
  return whole;
}
