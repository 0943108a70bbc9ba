#include "config/oscharset.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "config/osresult.h"
#include "config/osutf8.h"

namespace {

constexpr const char* kGbk = "GBK";
constexpr const char* kUcs2 = "UCS-2LE";

// Converts length input bytes into at most room output bytes; stores the bytes written.
int Convert(const char* from, const char* to, const void* input, int length, char* out, int room,
            int* written) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return OS_ERR_NO_CONVERTER;
  char* in = const_cast<char*>(static_cast<const char*>(input));
  size_t inLeft = static_cast<size_t>(length);
  char* at = out;
  size_t outLeft = static_cast<size_t>(room);
  size_t done = iconv(converter, &in, &inLeft, &at, &outLeft);
  if (done != static_cast<size_t>(-1)) done = iconv(converter, nullptr, nullptr, &at, &outLeft);
  const int error = errno;
  iconv_close(converter);
  if (done == static_cast<size_t>(-1)) return error == E2BIG ? OS_ERR_BUFFER_SMALL : OS_ERR_CONVERSION;
  *written = static_cast<int>(at - out);
  return OS_OK;
}

int WideLength(const unsigned short* text) {
  int units = 0;
  while (text[units] != 0) ++units;
  return units * 2;
}

// Runs convert into a temporary buffer; on success stores what it wrote plus terminator bytes.
int QuerySize(const char* from, const char* to, const void* input, int length, int room,
              int terminator, int* size) {
  std::vector<char> scratch;
  try {
    scratch.resize(static_cast<size_t>(room));
  } catch (const std::bad_alloc&) {
    return OS_ERR_NO_MEMORY;
  }
  int written = 0;
  const int result = Convert(from, to, input, length, scratch.data(), room, &written);
  if (result == OS_OK) *size = written + terminator;
  return result;
}

using ToWide = int (*)(const char*, int, unsigned short*, int*);
using FromWide = int (*)(const unsigned short*, int, char*, int*);

// Two encodings meet through UCS-2: the first pass sizes the wide text.
int ConvertThroughWide(ToWide toWide, FromWide fromWide, const char* text, int length, char* out,
                       int* size) {
  int wideSize = 0;
  int result = toWide(text, length, nullptr, &wideSize);
  if (result != OS_OK) return result;
  std::vector<unsigned short> wide;
  try {
    wide.resize(static_cast<size_t>(wideSize) / 2 + 1);
  } catch (const std::bad_alloc&) {
    return OS_ERR_NO_MEMORY;
  }
  result = toWide(text, length, wide.data(), &wideSize);
  if (result != OS_OK) return result;
  return fromWide(wide.data(), wideSize, out, size);
}

}  // namespace

extern "C" {

int osMBSToWCS(const char* text, int length, unsigned short* out, int* size) {
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (out == nullptr) return QuerySize(kGbk, kUcs2, text, length, 2 * length + 2, 2, size);
  int written = 0;
  const int result =
      Convert(kGbk, kUcs2, text, length, reinterpret_cast<char*>(out), *size, &written);
  if (result != OS_OK) return result;
  if (*size - written < 2) return OS_ERR_BUFFER_SMALL;
  out[written / 2] = 0;
  *size = written;
  return OS_OK;
}

int osWCSToMBS(const unsigned short* text, int length, char* out, int* size) {
  if (length < 0) length = WideLength(text);
  if (out == nullptr) return QuerySize(kUcs2, kGbk, text, length, length + 1, 1, size);
  int written = 0;
  const int result = Convert(kUcs2, kGbk, text, length, out, *size, &written);
  if (result != OS_OK) return result;
  if (*size - written < 1) return OS_ERR_BUFFER_SMALL;
  out[written] = '\0';
  *size = written;
  return OS_OK;
}

int osUTF8SToMBS(const char* text, int length, char* out, int* size) {
  return ConvertThroughWide(osUTF8SToWCS, osWCSToMBS, text, length, out, size);
}

int osMBSToUTF8S(const char* text, int length, char* out, int* size) {
  return ConvertThroughWide(osMBSToWCS, osWCSToUTF8S, text, length, out, size);
}

}
