#include "clientinterface/CFDBuffer.h"

#include <cstring>

namespace {

constexpr int kMarkerLength = 4;
constexpr int kLengthDigits = 8;

bool IsMarker(const char* at) {
  for (int i = 0; i < kMarkerLength; ++i) {
    if (static_cast<unsigned char>(at[i]) != FD_MARKER) return false;
  }
  return true;
}

}  // namespace

int FDDigitValue(unsigned char c) {
  if (c <= '0' || c >= 0x80) return 0;
  if (c < 'A') return c - '0';
  if (c < 'a') return c - 'A' + 10;
  return c - 'a' + 10;
}

int FDReadLength(const char* digits) {
  long long value = 0;
  for (int i = 0; i < kLengthDigits; ++i)
    value = value * 16 + FDDigitValue(static_cast<unsigned char>(digits[i]));
  return value > FD_MAX_BODY ? -1 : static_cast<int>(value);
}

void CFDBuffer::Init() {
  m_pHeader = nullptr;
  m_pPackBuffer = nullptr;
  m_nPackLen = 0;
  m_chKind = FD_NO_KIND;
  m_nBadHeaders = 0;
}

CFDBuffer::LocateResult CFDBuffer::LocateHeader() {
  Init();
  int length = 0;
  char* data = GetDataBuffer(length);
  int passed = 0;  // bytes through the first of the last bad marker: no frame starts in them
  for (int at = 0; length - at >= kMarkerLength; ++at) {
    if (!IsMarker(data + at)) continue;
    if (length - at < FD_HEADER_LENGTH) {
      DropFront(passed);
      return LOCATE_INCOMPLETE;
    }
    const int body = FDReadLength(data + at + kMarkerLength);
    if (body < 1) {
      ++m_nBadHeaders;
      passed = at + 1;
      continue;
    }
    DropFront(passed);
    m_pHeader = GetDataBuffer(length) + at - passed;
    m_pPackBuffer = m_pHeader + FD_HEADER_LENGTH;
    m_nPackLen = body;
    m_chKind = static_cast<unsigned char>(m_pHeader[FD_HEADER_LENGTH - 1]);
    return LOCATE_FOUND;
  }
  return LOCATE_NO_MARKER;
}

void CFDBuffer::DropFront(int count) {
  if (count <= 0) return;
  int length = 0;
  char* data = GetDataBuffer(length);
  std::memmove(data, data + count, static_cast<size_t>(length - count));
  SetDataLength(length - count);
}

void CFDBuffer::ResetHeader(int extra) {
  if (m_pHeader == nullptr) return;
  int length = 0;
  char* data = GetDataBuffer(length);
  const long long end = (m_pPackBuffer - data) + static_cast<long long>(m_nPackLen) + extra;
  if (end >= length) {
    SetDataLength(0);
  } else {
    std::memmove(data, data + end, static_cast<size_t>(length - end));
    SetDataLength(static_cast<int>(length - end));
  }
  Init();
}

bool CFDBuffer::IsDataFull() const {
  if (m_nPackLen <= 0 || m_pHeader == nullptr) return false;
  int length = 0;
  const char* data = GetDataBuffer(length);
  return length - (m_pHeader - data) >= static_cast<long long>(m_nPackLen) + FD_HEADER_LENGTH;
}
