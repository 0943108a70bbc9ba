#include "config/CQovanConfig.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>

#include "config/CIniConfigBase.h"
#include "config/CRegConfigBase.h"
#include "config/CXmlConfigBase.h"
#include "config/fatconfigbase.h"
#include "file/CTLFileObj.h"
#include "file/TLFileCopy.h"
#include "file/TLFileOperation.h"
#include "file/TLFileStatus.h"
#include "file/TLPathUtil.h"
#include "util/CTLBase64Ex.h"
#include "util/CTLSmartBuffer.h"

using pendrel::CString;
using pendrel::CTLSmartBuffer;

namespace {

constexpr unsigned int kDiskReadOnly = pendrel::TL_FILE_DISK | pendrel::TL_FILE_READONLY;
constexpr int kNoStore = -2;
constexpr int kAlreadyOpen = -3;
constexpr int kNoKind = -4;
constexpr int kNoName = -6;
constexpr int kNothingToWrite = -8;

bool IsEmpty(const char* text) { return text == nullptr || *text == 0; }

bool HasKind(unsigned int kind, std::initializer_list<unsigned int> kinds) {
  for (unsigned int k : kinds)
    if (k == kind) return true;
  return false;
}

// An encoded file holds no byte below 0x20; any control byte marks a plain one.
bool LooksEncoded(const char* data, int length) {
  for (int i = 0; i < length; ++i)
    if (static_cast<unsigned char>(data[i]) < 0x20) return false;
  return true;
}

int ModifyTimeOf(const char* path) {
  pendrel::TLFileStatus status{};
  if (pendrel::TL_GetFileStatus(path, status) != 0) return -1;
  return static_cast<int>(status.m_mtime);
}

}  // namespace

int _read_file_to_buffer(const char* name, CTLSmartBuffer& buffer) {
  pendrel::CTLFileObj file;
  if (IsEmpty(name) || file.Open(name, kDiskReadOnly) != 0) return -1;
  const long length = file.GetLength64();
  if (length <= 0) return -2;
  if (length > 0x7FFFFFFE) return -1;
  char* room = buffer.AllocBuffer(static_cast<int>(length), 0);
  if (room == nullptr) return -1;
  const int read = file.Read(room, static_cast<int>(length));
  if (read != length) return -1;
  buffer.CommitData(read);
  return 0;
}

CQovanConfig::CQovanConfig() : m_pConfig(nullptr), m_nOpenFlags(0) {}

CQovanConfig::~CQovanConfig() { DestroyStore(); }

void CQovanConfig::DestroyStore() {
  if (m_pConfig == nullptr) return;
  m_pConfig->CloseFile();
  delete m_pConfig;
  m_pConfig = nullptr;
}

void CQovanConfig::SetFileName(const char* name) {
  m_strFileName = name;
  pendrel::TL_RegulateFileNameString(m_strFileName);
}

unsigned int CQovanConfig::_GetConfigType(const char* name) {
  if (name == nullptr) return 0;
  const char* dot = std::strrchr(name, '.');
  if (dot != nullptr) {
    const char* extension = dot + 1;
    if (strcasecmp(extension, "xml") == 0) return CONFIG_KIND_XML;
    if (strcasecmp(extension, "ini") == 0) return CONFIG_KIND_INI;
    if (*extension == '@') return CONFIG_KIND_DISK;
    if (strcasecmp(extension, "fat") == 0) return CONFIG_KIND_FAT;
    return 0;
  }
  if (std::strchr(name, '/') == nullptr) return 0;
  if (std::strstr(name, "_CURRENT_USER") != nullptr) return CONFIG_KIND_REG_USER;
  if (std::strstr(name, "_LOCAL_MACHINE") != nullptr) return CONFIG_KIND_REG_MACHINE;
  return 0;
}

CConfigBase* CQovanConfig::_CreateConfig(unsigned int kind) {
  if (kind == CONFIG_KIND_INI) return new CIniConfigBase;
  if (kind == CONFIG_KIND_XML) return new CXmlConfigBase;
  if (kind == CONFIG_KIND_REG_USER || kind == CONFIG_KIND_REG_MACHINE) return new CRegConfigBase;
  if (kind == CONFIG_KIND_DISK) return new CDiskConfigBase;
  if (kind == CONFIG_KIND_FAT) return new CFatFileConfigBase;
  return nullptr;
}

int CQovanConfig::OpenFromFile(const char* name, unsigned int flags) {
  if (m_pConfig != nullptr) {
    if (!IsEmpty(name)) return kAlreadyOpen;
    if (m_strFileName.IsEmpty()) return kNoName;
    DestroyStore();
  } else if (!IsEmpty(name)) {
    SetFileName(name);
  } else if (m_strFileName.IsEmpty()) {
    return kNoName;
  }
  if (flags != 0) m_nOpenFlags = flags;
  if (Kind() == 0) m_nOpenFlags |= _GetConfigType(m_strFileName);
  return _OpenFromFile(m_nOpenFlags);
}

int CQovanConfig::_OpenFromFile(unsigned int flags) {
  CConfigBase* store = _CreateConfig(flags & CONFIG_KIND_MASK);
  if (store == nullptr) return kNoKind;
  int rc = 0;
  CTLSmartBuffer plain;
  if ((flags & CONFIG_ENCODED) != 0 && _decode_file(m_strFileName, plain) == 0) {
    int length = 0;
    const char* text = plain.GetDataBuffer(length);
    rc = store->OpenFromBuffer(text, length);
  } else {
    rc = store->OpenFromFile(m_strFileName, flags);
  }
  if (rc != 0) {
    delete store;
    return (flags & CONFIG_IGNORE_FAILED_OPEN) != 0 ? 0 : rc;
  }
  m_pConfig = store;
  return 0;
}

int CQovanConfig::_decode_file(const char* name, CTLSmartBuffer& plain) const {
  if (!HasKind(Kind(), {CONFIG_KIND_INI, CONFIG_KIND_XML})) return -1;
  CTLSmartBuffer encoded;
  if (const int rc = _read_file_to_buffer(name, encoded)) return rc;
  int length = 0;
  const char* text = encoded.GetDataBuffer(length);
  if (!LooksEncoded(text, length)) return -4;
  pendrel::CTLBase64Ex codec;
  return codec.Decode(reinterpret_cast<const unsigned char*>(text), length, plain) < 0 ? -1 : 0;
}

template <class Char>
int CQovanConfig::OpenStoreFromBuffer(const Char* text, int length, unsigned int flags) {
  if (m_pConfig != nullptr) return kAlreadyOpen;
  CConfigBase* store = _CreateConfig(flags & CONFIG_KIND_MASK);
  if (store == nullptr) return kNoKind;
  if (const int rc = store->OpenFromBuffer(text, length)) {
    delete store;
    return rc;
  }
  m_pConfig = store;
  return 0;
}

int CQovanConfig::OpenFromBuffer(const unsigned short* text, int length, unsigned int flags) {
  return OpenStoreFromBuffer(text, length, flags);
}

int CQovanConfig::OpenFromBuffer(const char* text, int length, unsigned int flags) {
  return OpenStoreFromBuffer(text, length, flags);
}

int CQovanConfig::CloseFile() {
  if (m_pConfig == nullptr) return kNoStore;
  const int rc = m_pConfig->CloseFile();
  delete m_pConfig;
  m_pConfig = nullptr;
  return rc;
}

int CQovanConfig::WriteToFile(const char* name) {
  if (m_pConfig == nullptr) return kNoStore;
  if (!m_pConfig->IsModified()) return kNothingToWrite;
  const char* target = IsEmpty(name) ? m_strFileName.c_str() : name;
  if ((m_nOpenFlags & CONFIG_ENCODED) != 0 && HasKind(Kind(), {CONFIG_KIND_INI, CONFIG_KIND_XML}))
    return WriteEncoded(target);
  return m_pConfig->WriteToFile(target);
}

int CQovanConfig::WriteEncoded(const char* target) {
  if (IsEmpty(target)) return -1;
  CTLSmartBuffer plain;
  if (const int rc = m_pConfig->WriteToBuffer(plain)) return rc;
  int length = 0;
  const char* text = plain.GetDataBuffer(length);
  CTLSmartBuffer encoded;
  pendrel::CTLBase64Ex codec;
  if (length > 0 && codec.Encode(reinterpret_cast<const unsigned char*>(text), length, encoded) < 0) return -1;
  const char* data = encoded.GetDataBuffer(length);
  pendrel::TL_mkdir(target);
  if (pendrel::TL_ReplaceFileContent(target, data != nullptr ? data : "", static_cast<std::size_t>(length)) != 0)
    return -3;
  m_pConfig->SetModified(false);
  return 0;
}

int CQovanConfig::WriteToBuffer(CTLSmartBuffer& buffer) {
  return m_pConfig != nullptr ? m_pConfig->WriteToBuffer(buffer) : kNoStore;
}

bool CQovanConfig::IsModified() { return m_pConfig != nullptr && m_pConfig->IsModified(); }

int CQovanConfig::QueryValue(const char* section, const char* key, CString& value) {
  return m_pConfig != nullptr ? m_pConfig->QueryValue(section, key, value) : kNoStore;
}

int CQovanConfig::QueryBinaryValue(const char* section, const char* key, CTLSmartBuffer& buffer) {
  return m_pConfig != nullptr ? m_pConfig->QueryBinaryValue(section, key, buffer) : kNoStore;
}

bool CQovanConfig::_CheckWrite() {
  if (m_pConfig != nullptr) return true;
  if ((m_nOpenFlags & CONFIG_CREATE_ON_WRITE) == 0 || m_strFileName.IsEmpty()) return false;
  return _OpenFromFile(m_nOpenFlags | CONFIG_CREATE_MISSING) == 0 && m_pConfig != nullptr;
}

int CQovanConfig::SetValue(const char* section, const char* key, const char* value) {
  return _CheckWrite() ? m_pConfig->SetValue(section, key, value) : kNoStore;
}

int CQovanConfig::SetBinaryValue(const char* section, const char* key, const void* data, int length) {
  return _CheckWrite() ? m_pConfig->SetBinaryValue(section, key, data, length) : kNoStore;
}

int CQovanConfig::DeleteTree(const char* section) {
  return m_pConfig != nullptr ? m_pConfig->DeleteTree(section) : kNoStore;
}

int CQovanConfig::FindKey(const char* section, unsigned int flags, ConfigKeyDelegate delegate) {
  return m_pConfig != nullptr ? m_pConfig->FindKey(section, flags, delegate) : kNoStore;
}

bool CQovanConfig::CheckConfigFileName(const char* name) const {
  if (name == nullptr) return false;
  if (HasKind(Kind(), {CONFIG_KIND_INI, CONFIG_KIND_XML, CONFIG_KIND_FAT}))
    return m_strFileName.CompareNoCase(name) == 0;
  if (Kind() != CONFIG_KIND_DISK) return false;
  CString directory;
  CString folder;
  if (CDiskConfigBase::SpliteFileName(m_strFileName, directory, folder) != 0) return false;
  return std::strncmp(name, directory, static_cast<std::size_t>(directory.GetLength())) == 0 &&
         std::strstr(name, folder) != nullptr;
}

int CQovanConfig::DeleteFile() {
  DestroyStore();
  if (!HasKind(Kind(), {CONFIG_KIND_INI, CONFIG_KIND_XML, CONFIG_KIND_FAT})) return -1;
  return pendrel::TL_DeleteFile(m_strFileName) == 0 ? 0 : -1;
}

int CQovanConfig::GetFileModifyTime(const char* section, const char* key) {
  if (HasKind(Kind(), {CONFIG_KIND_INI, CONFIG_KIND_XML})) return ModifyTimeOf(m_strFileName);
  if (Kind() == CONFIG_KIND_DISK && m_pConfig != nullptr) {
    // A directory store's value is the path of the file holding it.
    CString path;
    if (m_pConfig->QueryValue(section, key, path) != 0) return -1;
    return ModifyTimeOf(path);
  }
  // A container store keeps a time per entry.
  if (auto* container = dynamic_cast<CFatFileConfigBase*>(m_pConfig)) return container->GetFileModifyTime(section, key);
  return -1;
}
