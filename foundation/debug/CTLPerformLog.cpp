/*
 * Builds performance records in a growing buffer and sends each committed record as one line on
 * the channel in g_lPerformChannel. Additions go through AppendFormat or _AppendString, which both
 * stop at kAdditionLimit, so Commit can always add CR LF. The buffer is kept zero past the length,
 * which lets _CountLength find where a formatted addition ended.
 */
#include "debug/CTLPerformLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "mem/TLAllocator.h"
#include "util/TLLogEvent.h"
#include "util/TLSysClock.h"

namespace pendrel {

long g_lPerformChannel = -1;

namespace {

constexpr unsigned int kPerformFlags = 0xA0000;
constexpr char kLineEnd[] = "\r\n";
// Additions stop short of the limit so that the line end always fits.
constexpr unsigned int kAdditionLimit = CTLPerformLog::kMaxLength - 2;

}  // namespace

int TL_StartPerformLog(const char* name) {
  // Only a positive channel counts as open; -1 or 0 leads to a new one.
  if (g_lPerformChannel > 0) return 0;
  g_lPerformChannel = TL_SetLogEventMode(kPerformFlags, name);
  return g_lPerformChannel < 0 ? -1 : 0;
}

CTLPerformLog::CTLPerformLog(const char* name) : m_pName(name) {
  AddTag("_start");
  Commit();
}

CTLPerformLog::~CTLPerformLog() {
  AddTag("_end");
  Commit();
  TL_Deallocate(m_pData, 0);
}

bool CTLPerformLog::Grow(unsigned int needed) {
  // Rounds down to a multiple of 256, adds 256 and caps at kMaxCapacity. Example: needed 300 gives
  // 512, needed 256 gives 512, needed 65300 gives 65280.
  unsigned int capacity = (needed & ~0xFFu) + 256;
  if (capacity > kMaxCapacity) capacity = kMaxCapacity;
  if (m_nCapacity >= capacity) return true;
  auto* block = static_cast<char*>(TL_Allocate(capacity));
  if (block == nullptr) return false;
  // Zeroing the new block keeps every byte past the length zero, which _CountLength relies on.
  memset(block, 0, capacity);
  if (m_pData != nullptr) memcpy(block, m_pData, m_nLength);
  TL_Deallocate(m_pData, 0);
  m_pData = block;
  m_nCapacity = capacity;
  return true;
}

void CTLPerformLog::AppendFormat(unsigned int room, const char* format, ...) {
  if (m_nLength >= kAdditionLimit || !Grow(m_nLength + room)) return;
  const unsigned int free = m_nCapacity - m_nLength;
  // allowed counts the terminating NUL, so formatted text ends at kAdditionLimit at the latest.
  // Example: length 65270 gives allowed 8, room for seven characters and the NUL.
  const unsigned int allowed = kAdditionLimit - m_nLength + 1;
  va_list args;
  va_start(args, format);
  vsnprintf(m_pData + m_nLength, free < allowed ? free : allowed, format, args);
  va_end(args);
  _CountLength();
}

char* CTLPerformLog::_AppendString(const char* text, int length) {
  unsigned int count = length < 0 ? static_cast<unsigned int>(strlen(text)) : static_cast<unsigned int>(length);
  // Cut to the room left before the limit; at the limit count is 0 and nothing is added.
  if (count > kAdditionLimit - m_nLength) count = kAdditionLimit - m_nLength;
  if (!Grow(m_nLength + count)) return nullptr;
  char* at = m_pData + m_nLength;
  memcpy(at, text, count);
  m_nLength += count;
  return at;
}

void CTLPerformLog::_CountLength() {
  while (m_nLength < m_nCapacity && m_pData[m_nLength] != '\0') ++m_nLength;
}

void CTLPerformLog::AddTag(const char* tag) {
  AppendFormat(64, "%0.4f,", TL_GetHighPerformanceCounter());
  _AppendString(m_pName, -1);
  AppendFormat(32, ",%p,", static_cast<void*>(this));
  _AppendString(tag != nullptr ? tag : "_Tag_NULL,", -1);
  _AppendString(",", 1);
}

void CTLPerformLog::AddParam(int value) { AppendFormat(16, "%d&", value); }
void CTLPerformLog::AddParam(long value) { AppendFormat(16, "%ld&", value); }
void CTLPerformLog::AddParam(double value) { AppendFormat(32, "%0.4f&", value); }

void CTLPerformLog::AddParam(const char* text) {
  if (text == nullptr) {
    _AppendString("_Text_NULL&", -1);
    return;
  }
  _AppendString(text, -1);
  _AppendString("&", 1);
}

void CTLPerformLog::AddParam(void* pointer) {
  if (pointer == nullptr) {
    _AppendString("_Void_NULL&", -1);
  } else {
    AppendFormat(16, "%p&", pointer);
  }
}

void CTLPerformLog::Commit() {
  // Room for the line end is always left by the additions.
  if (m_nLength == 0 || !Grow(m_nLength + 2)) return;
  memcpy(m_pData + m_nLength, kLineEnd, 2);
  m_nLength += 2;
  TL_LogEvent(static_cast<int>(g_lPerformChannel), m_pData);
  // Clearing the whole buffer starts the next record and keeps _CountLength correct.
  memset(m_pData, 0, m_nCapacity);
  m_nLength = 0;
}

}  // namespace pendrel
