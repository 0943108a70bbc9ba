#include "util/TLUuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pendrel {

namespace {

bool RandomBytes(unsigned char* out, size_t size) {
  size_t filled = 0;
  while (filled < size) {
    const ssize_t got = getrandom(out + filled, size - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

int TL_GetUuid(unsigned char (&uuid)[16], std::string* text) {
  unsigned char bytes[16];
  if (!RandomBytes(bytes, sizeof bytes)) return -1;
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC variant
  memcpy(uuid, bytes, sizeof bytes);
  if (text != nullptr) TL_Uuid2String(uuid, *text);
  return 0;
}

int TL_Uuid2String(const unsigned char (&uuid)[16], std::string& text) {
  char buffer[37];
  char* out = buffer;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
    snprintf(out, 3, "%02x", uuid[i]);
    out += 2;
  }
  text.assign(buffer, 36);
  return 36;
}

}  // namespace pendrel
