#pragma once
// One memory block to a single-member gzip stream (raw deflate body) and back, in one zlib call
// each. zlib's working memory comes from the pool. Thread safety: any thread.

namespace pendrel {

class CTLStaticBuffer;

// Deflate's longest reach: one packed byte never gives more than this many bytes, so a stream
// recording more than its length times this is damaged or hostile.
inline constexpr unsigned int TL_DEFLATE_MAX_RATIO = 1032;

// zlib's allocation functions over the pool; g_alloc gives null when items x size overflows.
void* g_alloc(void* opaque, unsigned int items, unsigned int size);
void g_free(void* opaque, void* address);

// *outLength: capacity of out on entry, length of the stream on success (unchanged on failure).
// 0 on success; a zlib code on failure: -5 (Z_BUF_ERROR) when the stream does not fit.
int TL_gcompress(unsigned char* out, unsigned int* outLength, const unsigned char* data,
                 unsigned int length, int level);
// With out null or *outLength 0: *outLength = the stream's recorded size (ISIZE), 0. Otherwise
// inflates into out (capacity *outLength), checks CRC32 and ISIZE, and sets *outLength to the
// bytes produced: 0 on success, -5 when out is full before the end, -3 (Z_DATA_ERROR) for a
// stream shorter than 18 bytes, a bad or truncated head, body or trailer.
int TL_guncompress(unsigned char* out, unsigned int* outLength, const unsigned char* stream,
                   unsigned int streamLength);

// The buffer forms: the stream, or the data, as the buffer's content.
bool TL_gcompress(CTLStaticBuffer* out, const unsigned char* data, unsigned int length, int level);
// Refuses, before allocating, a recorded size above 256 MiB or above 1032 times the stream's
// length (deflate's largest ratio). The buffer's length is the recorded size either way.
bool TL_guncompress(CTLStaticBuffer* out, const unsigned char* stream, unsigned int streamLength);

}  // namespace pendrel
