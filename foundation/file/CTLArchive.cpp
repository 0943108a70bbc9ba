#include "file/CTLArchive.h"

#include <algorithm>
#include <cstring>

#include "file/CArcBaseData.h"
#include "file/CArcObjectBegin.h"
#include "file/CTLFileObj.h"
#include "file/TLArchiveCodes.h"
#include "util/TLCodePage.h"

namespace pendrel {

namespace {

constexpr int kDescriptorAt = 11;    // behind "#@language="
constexpr int kDescriptorRoom = 20;  // characters, a NUL follows within the head
constexpr unsigned int kSeekCurrent = 1;

bool IsUsable(const CTLLangEncode* descriptor) {
  return descriptor != nullptr && descriptor->m_nLanguage != 0 && descriptor->m_nCodePage != 0;
}

}  // namespace

CTLArchive::CTLArchive(CTLFileObj* file, unsigned int mode, CTLLangEncode* descriptor)
    : m_nMode(mode & load), m_pFile(file), m_pBuffer(&m_ownBuffer) {
  if (IsStoring()) {
    m_source = Source::Growable;
    m_bCollects = true;
    m_ownBuffer.AllocBuffer(kWindowSize, 0);
  } else if (file != nullptr && file->IsMemoryFile()) {
    m_pPos = static_cast<char*>(file->GetDataBuffer());
    m_pEnd = m_pPos != nullptr ? m_pPos + std::max(file->GetLength(), 0) : nullptr;
  } else {
    m_source = Source::Window;
    m_ownBuffer.SetDataLength(kWindowSize);
    int length = 0;
    m_pPos = m_pEnd = m_ownBuffer.GetDataBuffer(length);
  }
  _init_lang_encode(descriptor);
}

CTLArchive::CTLArchive(CTLSmartBuffer* buffer, unsigned int mode, CTLLangEncode* descriptor)
    : m_nMode(mode & load), m_pBuffer(buffer) {
  if (buffer != nullptr && IsStoring()) {
    m_source = Source::Growable;
  } else if (buffer != nullptr) {
    int length = 0;
    m_pPos = buffer->GetDataBuffer(length);
    m_pEnd = m_pPos != nullptr ? m_pPos + length : nullptr;
  }
  _init_lang_encode(descriptor);
}

CTLArchive::CTLArchive(void* data, int length, unsigned int mode, CTLLangEncode* descriptor) {
  _init_archive(data, length, mode);
  _init_lang_encode(descriptor);
}

CTLArchive::~CTLArchive() { WriteToFile(); }

int CTLArchive::WriteToFile() {
  int length = 0;
  char* data = m_ownBuffer.GetDataBuffer(length);
  if (!m_bCollects || m_pFile == nullptr || length == 0) return 0;
  const int written = m_pFile->Write(data, length, 1, 0);
  m_ownBuffer.SetDataLength(0);
  return written;
}

void CTLArchive::_init_archive(void* data, int length, unsigned int mode) {
  m_nMode = mode & load;
  m_source = Source::Memory;
  m_pPos = static_cast<char*>(data);
  m_pEnd = m_pPos != nullptr ? m_pPos + std::max(length, 0) : nullptr;
  m_bHeadless = false;
}

void CTLArchive::_init_lang_encode(CTLLangEncode* descriptor) {
  m_lang.m_nLanguage = static_cast<int>(CPS_GBK);
  m_lang.m_nCodePage = static_cast<int>(CPS_GBK);
  // A descriptor without language or code page would write a head that reads back as none.
  if (IsUsable(descriptor)) m_lang = *descriptor;
  if (IsStoring()) {
    char* head = _write_buffer(kHeadSize);
    m_bHeadless = head == nullptr;
    if (head == nullptr) return;
    std::memset(head, 0, kHeadSize);
    std::memcpy(head, LCE_KEY, std::strlen(LCE_KEY));
    head[kDescriptorAt - 1] = '=';
    char key[kHeadSize] = {};
    m_lang.toString(key, kHeadSize);
    std::memcpy(head + kDescriptorAt, key,
                std::min<std::size_t>(std::strlen(key), kDescriptorRoom));
    return;
  }
  if (!Fill(kHeadSize)) return;
  CTLLangEncode read;
  if (read.BuildFromKeyString(m_pPos, kHeadSize) < 0) return;
  m_lang = read;
  m_pPos += kHeadSize;
}

const char* CTLArchive::_read_buffer(int n) {
  if (n < 0 || IsStoring() || !Fill(n)) return nullptr;
  const char* at = m_pPos;
  m_pPos += n;
  return at;
}

char* CTLArchive::_write_buffer(int n) {
  if (n < 0 || IsLoading()) return nullptr;
  if (m_source == Source::Growable) return m_pBuffer->CommitData(n);
  if (m_pPos == nullptr || m_pEnd - m_pPos < n) return nullptr;
  char* at = m_pPos;
  m_pPos += n;
  return at;
}

bool CTLArchive::Fill(int n) {
  if (m_pPos != nullptr && m_pEnd - m_pPos >= n) return true;
  return m_source == Source::Window && m_pFile != nullptr && Refill(n);
}

// Moves the unread rest to the window's start, grows the window to n bytes when smaller and
// reads the file. When the file cannot cover n, the bytes just read go back to the file and only
// the rest stays readable.
bool CTLArchive::Refill(int n) {
  int window = 0;
  char* start = m_ownBuffer.GetDataBuffer(window);
  const int kept = static_cast<int>(m_pEnd - m_pPos);
  if (kept > 0) std::memmove(start, m_pPos, static_cast<std::size_t>(kept));
  if (window < n) {
    m_ownBuffer.SetDataLength(n);
    start = m_ownBuffer.GetDataBuffer(window);
  }
  m_pPos = start;
  m_pEnd = start + kept;
  if (window < n) return false;
  int got = 0;
  do {
    const int read = m_pFile->Read(start + kept + got, window - kept - got);
    if (read <= 0) break;
    got += read;
  } while (kept + got < n);
  if (kept + got >= n) {
    m_pEnd += got;
    return true;
  }
  if (got > 0) m_pFile->Seek(-got, kSeekCurrent);
  return false;
}

int CTLArchive::SkipToNextBaseData() {
  while (IsLoading() && Fill(CArcBaseData::kHeadSize)) {
    const char* at = m_pPos;
    if (at[0] == '[' && (at[1] & 0x0F) != 0) return 0;
    if (at[0] == '}' && at[1] == '}') return -3;
    if (at[0] == '{' && at[1] == '{') return -2;
    ++m_pPos;
  }
  MoveToEnd();
  return -1;
}

int CTLArchive::SkipToNextObject() {
  while (IsLoading()) {
    if (Fill(CArcObjectBegin::kSize)) {
      CArcObjectBegin frame;
      if (frame.Parse(m_pPos) && frame.CrcMatches()) return 0;
    } else if (!Fill(CArcObjectBegin::kEndSize)) {
      break;
    }
    unsigned short crc = 0;
    if (CArcObjectBegin::IsEndFrame(m_pPos, crc) && crc == m_nCurObjectCrc) return -3;
    ++m_pPos;
  }
  MoveToEnd();
  return -1;
}

}  // namespace pendrel
