#include "file/CTLFileObj.h"

#include <cstring>

#include "file/CDiskFile.h"
#include "file/CMemFileBase.h"
#include "file/CShareMemFileBase.h"
#include "file/TLFileError.h"
#include "file/TLFileOperation.h"
#include "file/TLFileStatus.h"
#include "file/TLPathUtil.h"
#include "util/CTLLangEncode.h"

namespace pendrel {

TL_IMPLEMENT_DYNCREATE(CTLFileObj, CTLObject)

namespace {

constexpr int kPathBuffer = 256;
constexpr int kGbk = 936;

using NamePart = int (*)(const char*, char*, int);

CString NamePartOf(const CString& path, NamePart part) {
  char buffer[kPathBuffer] = {};
  if (part(path.c_str(), buffer, kPathBuffer) != 0) return CString();
  return CString(buffer);
}

}  // namespace

CTLFileObj::CTLFileObj() : m_nOpenFlags(0), m_pFile(nullptr), m_pLangEncode(nullptr) {}

CTLFileObj::CTLFileObj(const char* path, unsigned int flags) : CTLFileObj() { Open(path, flags); }

CTLFileObj::CTLFileObj(void* block, int length) : CTLFileObj() { OpenMemFile(block, length, 0); }

CTLFileObj::~CTLFileObj() { CTLFileObj::Close(); }

void CTLFileObj::ClearMember() {
  m_nOpenFlags = 0;
  m_pFile = nullptr;
  m_pLangEncode = nullptr;
}

int CTLFileObj::IsValidFile() { return 1; }

void CTLFileObj::ResetBackend(CFileBase* backend) {
  delete m_pFile;
  m_pFile = backend;
}

int CTLFileObj::IsOpen() const { return m_pFile != nullptr && m_pFile->IsOpen(); }

int CTLFileObj::IsMemoryFile() const {
  const unsigned int backend = m_nOpenFlags & TL_FILE_BACKEND_MASK;
  return backend == TL_FILE_MEMORY || backend == TL_FILE_SHAREMEM;
}

int CTLFileObj::Refuse(bool writes, bool changesLength) const {
  if (!IsOpen()) return TL_FILE_NOT_OPEN;
  if (writes && (m_nOpenFlags & TL_FILE_READONLY)) return TL_FILE_READ_ONLY;
  if (changesLength && (m_nOpenFlags & TL_FILE_FIXED)) return TL_FILE_FIXED_LENGTH;
  return 0;
}

int CTLFileObj::Open(const char* path, unsigned int flags) {
  if (IsOpen()) return TL_FILE_ALREADY_OPEN;
  Close();
  if (path == nullptr || *path == '\0') {
    m_strFilePath.Empty();
  } else {
    char full[kPathBuffer] = {};
    const int resolved = TL_GetFileFullPath(full, path);
    if (resolved < 0) return resolved;
    m_strFilePath = full;
  }
  m_nOpenFlags = flags;
  switch (flags & TL_FILE_BACKEND_MASK) {
    case TL_FILE_SHAREMEM:
      m_nOpenFlags |= TL_FILE_FIXED;
      ResetBackend(new CShareMemFileBase);
      break;
    case TL_FILE_MEMORY: ResetBackend(new CMemFileBase); break;
    case TL_FILE_DISK: ResetBackend(new CDiskFile); break;
    default: return TL_FILE_NOT_SUPPORTED;
  }
  return m_pFile->Open(m_strFilePath.c_str(), flags);
}

int CTLFileObj::OpenMemFile(void* block, int length, int mode) {
  if (IsOpen()) return TL_FILE_ALREADY_OPEN;
  m_nOpenFlags = TL_FILE_MEMORY;
  auto* memory = new CMemFileBase;
  ResetBackend(memory);
  switch (mode) {
    case -1: return 0;
    case -2: return memory->OpenFromObj(static_cast<CFileBase*>(block));
    case -3:
      m_nOpenFlags |= TL_FILE_FIXED;
      return memory->AttachBuffer(static_cast<char*>(block), length);
    case -4:
      m_nOpenFlags |= TL_FILE_FIXED;
      return memory->OpenMemFile(block, length, 0);
    default: return memory->OpenMemFile(block, length, mode < 0 ? 0 : mode);
  }
}

int CTLFileObj::ReOpen() {
  if (m_strFilePath.IsEmpty()) return TL_FILE_BAD_PATH;
  Close();
  const CString path = m_strFilePath;
  return Open(path.c_str(), m_nOpenFlags);
}

void CTLFileObj::Close() {
  ResetBackend(nullptr);
  DeleteLangEncode();
}

int CTLFileObj::Seek(int offset, unsigned int origin) {
  if (const int refused = Refuse(false, false)) return refused;
  return m_pFile->Seek(offset, origin);
}

long CTLFileObj::Seek64(long offset, unsigned int origin) {
  if (const int refused = Refuse(false, false)) return refused;
  return m_pFile->Seek64(offset, origin);
}

int CTLFileObj::SetLength(int length, char fill) {
  if (const int refused = Refuse(true, true)) return refused;
  return m_pFile->SetLength(length, fill);
}

long CTLFileObj::SetLength64(long length, char fill) {
  if (const int refused = Refuse(true, true)) return refused;
  return m_pFile->SetLength64(length, fill);
}

int CTLFileObj::GetLength() const {
  if (const int refused = Refuse(false, false)) return refused;
  return m_pFile->GetLength();
}

long CTLFileObj::GetLength64() const {
  if (const int refused = Refuse(false, false)) return refused;
  return m_pFile->GetLength64();
}

int CTLFileObj::GetPosition() const {
  if (const int refused = Refuse(false, false)) return refused;
  return m_pFile->GetPosition();
}

long CTLFileObj::GetPosition64() const {
  if (const int refused = Refuse(false, false)) return refused;
  return m_pFile->GetPosition64();
}

int CTLFileObj::Read(void* buffer, int count) {
  if (const int refused = Refuse(false, false)) return refused;
  if (buffer == nullptr) return TL_FILE_NULL_BUFFER;
  return m_pFile->Read(buffer, count);
}

int CTLFileObj::Write(const void* data, int length, int repeat, char fill) {
  if (const int refused = Refuse(true, false)) return refused;
  return m_pFile->Write(data, length, repeat < 1 ? 1 : repeat, fill);
}

int CTLFileObj::Flush() {
  if (const int refused = Refuse(true, false)) return refused;
  return m_pFile->Flush();
}

CTLFileObj* CTLFileObj::Duplicate() const {
  if (!IsOpen()) return nullptr;
  CTLFileObj* copy = CreateFileObj();
  if (copy == nullptr) return nullptr;
  copy->m_nOpenFlags = m_nOpenFlags;
  copy->m_strFilePath = m_strFilePath;
  copy->m_pFile = m_pFile->Duplicate(m_strFilePath.c_str(), m_nOpenFlags);
  return copy;
}

int CTLFileObj::GetStatus(TLFileStatus& status) const {
  if (!IsOpen()) return TL_FILE_NOT_OPEN;
  std::strncpy(status.m_szFullName, m_strFilePath.c_str(), sizeof status.m_szFullName - 1);
  status.m_szFullName[sizeof status.m_szFullName - 1] = '\0';
  if (!m_strFilePath.IsEmpty()) {
    status.m_attribute = static_cast<unsigned char>(TL_GetFileAttributes(m_strFilePath.c_str()));
  }
  return m_pFile->GetStatus(status);
}

CString CTLFileObj::GetFileDirPath() const { return NamePartOf(m_strFilePath, &TL_GetFileDirPath); }

CString CTLFileObj::GetFileName() const { return NamePartOf(m_strFilePath, &TL_GetFileName); }

CString CTLFileObj::GetFileTitle() const { return NamePartOf(m_strFilePath, &TL_GetFileTitle); }

void* CTLFileObj::GetDataBuffer() { return IsOpen() ? m_pFile->GetDataBuffer() : nullptr; }

void* CTLFileObj::GetCurDataBuffer(int& count) { return IsOpen() ? m_pFile->GetCurDataBuffer(count) : nullptr; }

void CTLFileObj::SetLangEncode(CTLLangEncode* descriptor) {
  DeleteLangEncode();
  if (descriptor != nullptr) m_pLangEncode = new CTLLangEncode(*descriptor);
}

void CTLFileObj::GetLangEncode(CTLLangEncode& descriptor) const {
  if (m_pLangEncode != nullptr) {
    descriptor = *m_pLangEncode;
    return;
  }
  descriptor.m_nLanguage = kGbk;
  descriptor.m_nCodePage = kGbk;
}

void CTLFileObj::DeleteLangEncode() {
  delete m_pLangEncode;
  m_pLangEncode = nullptr;
}

CTLFileObj* CTLFileObj::CreateFileObj() const {
  return static_cast<CTLFileObj*>(GetRuntimeClass()->CreateObject());
}

int CTLFileObj::Rename(const char* from, const char* to) { return TL_RenameFile(from, to); }

int CTLFileObj::Remove(const char* path) { return TL_DeleteFile(path); }

int CTLFileObj::GetStatus(const char* path, TLFileStatus& status) { return TL_GetFileStatus(path, status); }

int CTLFileObj::SetStatus(const char* path, const TLFileStatus& status) { return TL_SetFileStatus(path, status); }

}  // namespace pendrel
