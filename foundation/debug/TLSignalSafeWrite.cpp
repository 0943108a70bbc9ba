#include "debug/TLSignalSafeWrite.h"

#include <unistd.h>

#include <cstring>

namespace pendrel {

void TL_SafeWrite(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(fd, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

void TL_SafeWriteNumber(int fd, long value) {
  char digits[24];
  char* at = digits + sizeof digits;
  *--at = 0;
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
  TL_SafeWrite(fd, at);
}

}  // namespace pendrel
