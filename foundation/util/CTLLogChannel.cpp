#include "util/CTLLogChannel.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "file/TLFileStatus.h"
#include "file/TLPathUtil.h"
#include "thread/CSingleLock.h"
#include "thread/TLInterlocked.h"
#include "thread/TLThread.h"
#include "util/TLLocalization.h"
#include "util/TLLogEvent.h"
#include "util/TLLogFolderBound.h"

namespace pendrel {

long volatile CTLLogChannel::m_lLastFileNo = 0;

namespace {

constexpr char kDayPattern[] = "%DAY%";
constexpr int kDefaultLimit = 0x400000;

int SizeLimit(unsigned int flags) {
  if ((flags & TL_LOG_NO_SIZE_LIMIT) != 0) return 0;
  const unsigned int mib = flags & 0xFFF;
  return mib == 0 || (mib & 0x800) != 0 ? kDefaultLimit : static_cast<int>(mib) << 20;
}

// The line in one piece, so that one write puts it into the file.
std::string FormatLine(const WriteLogDataBuffer& line, unsigned int flags) {
  std::string out;
  char prefix[64];
  if (line.time != 0) {
    tm local{};
    localtime_r(&line.time, &local);
    snprintf(prefix, sizeof prefix, "%d%02d%02d %02d%02d%02d  ", local.tm_year + 1900,
             local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    out += prefix;
  }
  if (line.threadId != 0) {
    snprintf(prefix, sizeof prefix, "pid:%d thread:%d ", line.processId, line.threadId);
    out += prefix;
  }
  if (line.data != nullptr) out.append(static_cast<const char*>(line.data), static_cast<size_t>(line.length));
  if (line.text == nullptr && line.data == nullptr) return out;
  if (line.text != nullptr) {
    int length = -1;
    tlstring converted;
    const char* text = TL_L10N_OutputString(line.text, length, converted, nullptr, 0);
    out.append(text, static_cast<size_t>(length));
  }
  if ((flags & TL_LOG_NO_LINE_END) == 0 && (out.empty() || out.back() != '\n')) out += "\r\n";
  return out;
}

}  // namespace

int ReplaceFileName(char* path, const char* pattern, const char* replacement) {
  std::string text = path;
  size_t at = text.find(pattern);
  size_t removed = 0;
  if (at != std::string::npos) {
    removed = strlen(pattern);
  } else {
    // Only a '.' of the name part counts as the extension's.
    const size_t dot = text.rfind('.');
    const size_t slash = text.find_last_of("/\\:");
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExtension) text += '.';
    at = hasExtension ? dot : text.size();
  }
  text.replace(at, removed, replacement);
  if (text.size() >= static_cast<size_t>(CTLLogChannel::kPathSize)) return -1;
  memcpy(path, text.c_str(), text.size() + 1);
  return static_cast<int>(at);
}

CTLLogChannel::CTLLogChannel() = default;

CTLLogChannel::~CTLLogChannel() {
  WriteLogBuffer();
  CloseFile();
}

int CTLLogChannel::InitLogChannel(unsigned int flags, const char* path) {
  CSingleLock lock(&m_lock, 1);
  _SetLogChannel(flags, path);
  return KeptOpen() && !OpenFile() ? -2 : 0;
}

int CTLLogChannel::ChangeLogChannel(unsigned int flags, const char* path) {
  CSingleLock lock(&m_lock, 1);
  CloseFile();
  _SetLogChannel(flags, path);
  return KeptOpen() && !OpenFile() ? 254 : 0;
}

void CTLLogChannel::_SetLogChannel(unsigned int flags, const char* path) {
  m_dwFlags = flags;
  m_nSizeLimit = SizeLimit(flags);
  snprintf(m_szPath, sizeof m_szPath, "%s", path);
  TL_GetLogDateText(m_szDate);
  m_nDateOffset = -1;
  if ((flags & TL_LOG_DAYFILE) != 0 && (flags & TL_LOG_KEEP_NAME) == 0) {
    m_nDateOffset = ReplaceFileName(m_szPath, kDayPattern, m_szDate);
  }
  TL_mkdir(m_szPath);
  BoundFolder();
}

// Called whenever the channel takes a new file name.
void CTLLogChannel::BoundFolder() {
  if ((m_dwFlags & TL_LOG_KEEP_NAME) == 0 && m_nDateOffset >= 0) TL_BoundLogFiles(m_szPath, m_nDateOffset, m_szDate);
}

bool CTLLogChannel::KeptOpen() const { return (m_dwFlags & TL_LOG_KEEP_OPEN) != 0; }

bool CTLLogChannel::OpenFile() {
  if (m_pFile == nullptr) m_pFile = fopen(m_szPath, "abe");
  return m_pFile != nullptr;
}

void CTLLogChannel::CloseFile() {
  if (m_pFile != nullptr) fclose(m_pFile);
  m_pFile = nullptr;
}

int CTLLogChannel::WriteLogData(const void* data, int length, const char* text) {
  WriteLogDataBuffer line;
  line.data = length > 0 ? data : nullptr;
  line.length = line.data != nullptr ? length : 0;
  line.text = text;
  CSingleLock lock(&m_lock, 1);
  if ((m_dwFlags & TL_LOG_TIME) != 0) line.time = TL_GetLogTime();
  if ((m_dwFlags & TL_LOG_IDS) != 0) {
    line.processId = static_cast<int>(getpid());
    line.threadId = static_cast<int>(TL_GetCurrentThreadId());
  }
  if ((m_dwFlags & TL_LOG_BUFFERED) != 0) {
    m_queue.push_back(WriteLogDataBuffer::Copy(line));
    return 0;
  }
  const bool opened = OpenFile();
  const int result = opened ? WriteLine(line) : -1;
  if (!KeptOpen()) CloseFile();
  return result;
}

int CTLLogChannel::WriteLine(const WriteLogDataBuffer& line) {
  const std::string text = FormatLine(line, m_dwFlags);
  const bool written = fwrite(text.data(), 1, text.size(), m_pFile) == text.size();
  return fflush(m_pFile) == 0 && written ? 0 : -1;
}

void CTLLogChannel::WriteLogBuffer() {
  CSingleLock lock(&m_lock, 1);
  if (m_queue.empty()) return;
  if (OpenFile()) {
    for (const WriteLogDataBuffer& line : m_queue) WriteLine(line);
  }
  if (!KeptOpen()) CloseFile();
  DropQueue();
}

void CTLLogChannel::DropQueue() {
  for (WriteLogDataBuffer& line : m_queue) line.Release();
  m_queue.clear();
}

bool CTLLogChannel::PastSizeLimit() const {
  if (m_nSizeLimit <= 0) return false;
  TLFileStatus status{};
  status.m_wantSize64 = 1;
  return TL_GetFileStatus(m_szPath, status) == 0 && status.m_size64 > m_nSizeLimit;
}

void CTLLogChannel::CheckChannel(const char* today) {
  CSingleLock lock(&m_lock, 1);
  if ((m_dwFlags & TL_LOG_DAYFILE) != 0 && strncmp(m_szDate, today, 8) != 0) {
    CloseFile();
    if ((m_dwFlags & TL_LOG_DELETE_OLD) != 0) remove(m_szPath);
    if ((m_dwFlags & TL_LOG_KEEP_NAME) == 0 && m_nDateOffset >= 0) {
      memcpy(m_szPath + m_nDateOffset, today, 12);
    }
    snprintf(m_szDate, sizeof m_szDate, "%s", today);
    BoundFolder();
    if (KeptOpen()) OpenFile();
  }
  if (PastSizeLimit()) {
    CloseFile();
    if ((m_dwFlags & TL_LOG_DELETE_OLD) != 0) remove(m_szPath);
    // With no number left the channel stays on its file rather than hold lines in memory.
    if (CreateNewFileName() != 0) BoundFolder();
    if (KeptOpen()) OpenFile();
  }
  WriteLogBuffer();
}

int CTLLogChannel::CreateNewFileName() {
  CSingleLock lock(&m_lock, 1);
  if (m_nDateOffset < 0) {
    const int offset = ReplaceFileName(m_szPath, kDayPattern, m_szDate);
    if (offset < 0) return 0;
    m_nDateOffset = offset;
  }
  char* digits = m_szPath + m_nDateOffset + 9;
  char number[24];
  do {
    const long next = TL_InterlockedIncrement(&m_lLastFileNo);
    if (next > 999) {
      memcpy(digits, m_szDate + 9, 3);
      return 0;
    }
    snprintf(number, sizeof number, "%03ld", next);
    memcpy(digits, number, 3);
  } while (access(m_szPath, F_OK) == 0);
  memcpy(m_szDate + 9, number, 3);
  return 1;
}

unsigned int CTLLogChannel::GetFlags() {
  CSingleLock lock(&m_lock, 1);
  return m_dwFlags;
}

void CTLLogChannel::GetPath(char (&path)[kPathSize]) {
  CSingleLock lock(&m_lock, 1);
  memcpy(path, m_szPath, sizeof path);
}

void CTLLogChannel::GetDate(char (&date)[13]) {
  CSingleLock lock(&m_lock, 1);
  memcpy(date, m_szDate, sizeof date);
}

}  // namespace pendrel
