#include "config/CQovanConfigMan.h"

#include <cstdio>
#include <cstdlib>

#include "config/CFindByFileName.h"
#include "config/CQovanConfig.h"
#include "config/ConfigLevel.h"
#include "file/TLPathUtil.h"
#include "thread/CSingleLock.h"

using pendrel::CSingleLock;
using pendrel::CString;

namespace {

constexpr int kNoTaker = -2;
constexpr int kAlreadyFiled = -3;
constexpr int kNoName = -6;
constexpr int kTableFull = -1;

bool IsEmpty(const char* text) { return text == nullptr || *text == 0; }

// Words are ordered by their signed 32-bit difference.
bool Before(unsigned int a, unsigned int b) { return static_cast<int>(a - b) < 0; }

}  // namespace

CQovanConfigMan::~CQovanConfigMan() {
  for (int i = 0; i < m_arrConfigs.GetSize(); ++i) delete m_arrConfigs[i].m_pConfig;
  m_arrConfigs.RemoveAll();
}

int CQovanConfigMan::LowerBound(unsigned int level) const {
  int low = 0;
  int high = m_arrConfigs.GetSize();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (Before(m_arrConfigs[middle].m_nLevel, level))
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

template <class Visit>
void CQovanConfigMan::ForEachPass(unsigned int level, Visit visit) {
  const unsigned int file = level & CONFIG_FILE_ID_MASK;
  unsigned int list = level & CONFIG_LEVEL_LIST_MASK;
  for (;;) {
    const unsigned int key = file | (list & 0xF);
    int first = 0;
    int end = m_arrConfigs.GetSize();
    if (key != 0) {
      first = LowerBound(key);
      for (end = first; end < m_arrConfigs.GetSize() && m_arrConfigs[end].m_nLevel == key;) ++end;
    }
    if (!visit(first, end, key)) return;
    list >>= 4;
    if (list == 0) return;
  }
}

template <class Act>
void CQovanConfigMan::ForEachConfig(unsigned int level, Act act) {
  ForEachPass(level, [&](int first, int end, unsigned int) {
    for (int i = first; i < end; ++i) {
      CQovanConfig* config = m_arrConfigs[i].m_pConfig;
      if (config != nullptr && !act(config)) return false;
    }
    return true;
  });
}

template <class Act>
int CQovanConfigMan::ApplyToEvery(unsigned int level, Act act) {
  CSingleLock lock(&m_lock, 1);
  int visited = 0;
  ForEachConfig(level, [&](CQovanConfig* config) {
    act(config);
    ++visited;
    return true;
  });
  return visited;
}

bool CQovanConfigMan::InsertEntry(unsigned int level, CQovanConfig* config) {
  int at = LowerBound(level);
  while (at < m_arrConfigs.GetSize() && m_arrConfigs[at].m_nLevel == level) ++at;
  return m_arrConfigs.InsertAt(at, CSingleConfig{level, config}) >= 0;
}

void CQovanConfigMan::AddConfig(unsigned int level, CQovanConfig* config) {
  CSingleLock lock(&m_lock, 1);
  // A full table (32767 entries) cannot take it: the configuration it was given goes.
  if (!InsertEntry(level, config)) delete config;
}

void CQovanConfigMan::LookupConfig(ConfigEntryDelegate delegate) {
  CSingleLock lock(&m_lock, 1);
  for (int i = 0; i < m_arrConfigs.GetSize(); ++i)
    if (delegate(i, &m_arrConfigs[i]) < 0) return;
}

CSingleConfig* CQovanConfigMan::FindConfigByFileName(const char* name) {
  CSingleLock lock(&m_lock, 1);
  CFindByFileName finder(name);
  LookupConfig(ConfigEntryDelegate(&finder, &CFindByFileName::HandleLookup));
  return finder.m_pFound;
}

int CQovanConfigMan::OpenConfig(const char* name, unsigned int level, unsigned int flags) {
  if (IsEmpty(name)) return kNoName;
  CSingleLock lock(&m_lock, 1);
  CFindByFileName finder(name);
  LookupConfig(ConfigEntryDelegate(&finder, &CFindByFileName::HandleLookup));
  if (finder.m_pFound != nullptr) {
    if (finder.m_pFound->m_nLevel == level) return kAlreadyFiled;
    CQovanConfig* config = finder.m_pFound->m_pConfig;
    m_arrConfigs.RemoveAt(finder.m_nIndex);
    AddConfig(level, config);
    return config->OpenFromFile(name, flags);
  }
  auto* config = new CQovanConfig;
  if (const int rc = config->OpenFromFile(name, flags)) {
    delete config;
    return rc;
  }
  if (!InsertEntry(level, config)) {
    delete config;
    return kTableFull;
  }
  return 0;
}

CSingleConfig* CQovanConfigMan::FindConfig(unsigned int level, int& first, int& count) {
  CSingleLock lock(&m_lock, 1);
  const int size = m_arrConfigs.GetSize();
  if (size == 0) return nullptr;
  if (level == 0) {
    first = 0;
    count = size;
    return &m_arrConfigs[0];
  }
  const int at = LowerBound(level);
  if (at >= size || m_arrConfigs[at].m_nLevel != level) return nullptr;
  int end = at;
  while (end < size && m_arrConfigs[end].m_nLevel == level) ++end;
  first = at;
  count += end - at;
  return &m_arrConfigs[at];
}

CString CQovanConfigMan::GetValue(const char* section, const char* key, unsigned int level, const char* defaultValue) {
  CSingleLock lock(&m_lock, 1);
  CString found;
  bool answered = false;
  ForEachConfig(level, [&](CQovanConfig* config) {
    CString value;
    if (config->QueryValue(section, key, value) != 0) return true;
    found = value;
    answered = true;
    return false;
  });
  if (answered) return found;
  return CString(defaultValue != nullptr ? defaultValue : "");
}

unsigned int CQovanConfigMan::GetValue(const char* section, const char* key, unsigned int level,
                                       unsigned int defaultValue) {
  const CString text = GetValue(section, key, level, static_cast<const char*>(nullptr));
  if (text.IsEmpty()) return defaultValue;
  return static_cast<unsigned int>(std::atol(text));
}

int CQovanConfigMan::SetValue(const char* section, const char* key, const char* value, unsigned int level,
                              unsigned int flags) {
  CSingleLock lock(&m_lock, 1);
  CQovanConfig* taker = nullptr;
  ForEachConfig(level, [&](CQovanConfig* config) {
    if (config->SetValue(section, key, value) != 0) return true;
    taker = config;
    return false;
  });
  if (taker == nullptr) return kNoTaker;
  if ((flags & CONFIG_WRITE_NOW) != 0) taker->WriteToFile(nullptr);
  return 0;
}

int CQovanConfigMan::SetValue(const char* section, const char* key, unsigned int value, unsigned int level,
                              unsigned int flags) {
  char text[16];
  std::snprintf(text, sizeof(text), "%u", value);
  return SetValue(section, key, text, level, flags);
}

int CQovanConfigMan::GetBinaryValue(const char* section, const char* key, unsigned int level,
                                    pendrel::CTLSmartBuffer& buffer) {
  CSingleLock lock(&m_lock, 1);
  int rc = kNoTaker;
  ForEachConfig(level, [&](CQovanConfig* config) {
    if (config->QueryBinaryValue(section, key, buffer) != 0) return true;
    rc = 0;
    return false;
  });
  return rc;
}

int CQovanConfigMan::SetBinaryValue(const char* section, const char* key, unsigned int level, const void* data,
                                    int length) {
  CSingleLock lock(&m_lock, 1);
  int rc = kNoTaker;
  ForEachConfig(level, [&](CQovanConfig* config) {
    if (config->SetBinaryValue(section, key, data, length) != 0) return true;
    rc = 0;
    return false;
  });
  return rc;
}

template <class Found>
void CQovanConfigMan::FindKeyInPasses(const char* section, unsigned int flags, unsigned int level,
                                      ConfigKeyDelegate delegate, Found found) {
  ForEachPass(level, [&](int first, int end, unsigned int key) {
    // The delegate hears each configuration's pass key before its keys.
    char marker[16];
    std::snprintf(marker, sizeof(marker), "%x", key);
    for (int i = first; i < end; ++i) {
      CQovanConfig* config = m_arrConfigs[i].m_pConfig;
      if (config == nullptr) continue;
      if (delegate) delegate(nullptr, nullptr, marker);
      const int count = config->FindKey(section, flags, delegate);
      if (count > 0 && !found(count)) return false;
    }
    return true;
  });
}

int CQovanConfigMan::FindKey(const char* section, unsigned int flags, unsigned int level, ConfigKeyDelegate delegate) {
  CSingleLock lock(&m_lock, 1);
  int result = 0;
  FindKeyInPasses(section, flags, level, delegate, [&](int count) {
    result = count;
    return false;
  });
  return result;
}

int CQovanConfigMan::FindAllKey(const char* section, unsigned int flags, unsigned int level,
                                ConfigKeyDelegate delegate) {
  CSingleLock lock(&m_lock, 1);
  int total = 0;
  FindKeyInPasses(section, flags, level, delegate, [&](int count) {
    total += count;
    return true;
  });
  return total;
}

int CQovanConfigMan::DeleteTree(const char* section, unsigned int level) {
  return ApplyToEvery(level, [section](CQovanConfig* config) { config->DeleteTree(section); });
}

int CQovanConfigMan::WriteConfig(unsigned int level) {
  return ApplyToEvery(level, [](CQovanConfig* config) { config->WriteToFile(nullptr); });
}

int CQovanConfigMan::CloseConfig(unsigned int level) {
  return ApplyToEvery(level, [](CQovanConfig* config) { config->CloseFile(); });
}

int CQovanConfigMan::ReloadConfig(unsigned int level) {
  return ApplyToEvery(level, [](CQovanConfig* config) { config->OpenFromFile(nullptr, 0); });
}

int CQovanConfigMan::DeleteConfigFile(unsigned int level) {
  return ApplyToEvery(level, [](CQovanConfig* config) { config->DeleteFile(); });
}

int CQovanConfigMan::RemoveConfig(unsigned int level) {
  CSingleLock lock(&m_lock, 1);
  int removed = 0;
  ForEachPass(level, [&](int first, int end, unsigned int) {
    for (int i = end - 1; i >= first; --i) {
      delete m_arrConfigs[i].m_pConfig;
      m_arrConfigs.RemoveAt(i);
      ++removed;
    }
    return true;
  });
  return removed;
}

int CQovanConfigMan::RemoveConfig(const char* name) {
  if (IsEmpty(name)) return kNoName;
  CSingleLock lock(&m_lock, 1);
  CFindByFileName finder(name);
  LookupConfig(ConfigEntryDelegate(&finder, &CFindByFileName::HandleLookup));
  if (finder.m_pFound == nullptr) return 0;
  delete finder.m_pFound->m_pConfig;
  m_arrConfigs.RemoveAt(finder.m_nIndex);
  return 1;
}

unsigned int CQovanConfigMan::CheckConfig(const char* name) {
  if (IsEmpty(name)) return 0;
  CString normalised(name);
  pendrel::TL_RegulateFileNameString(normalised);
  CSingleLock lock(&m_lock, 1);
  for (int i = 0; i < m_arrConfigs.GetSize(); ++i) {
    const CQovanConfig* config = m_arrConfigs[i].m_pConfig;
    if (config != nullptr && config->CheckConfigFileName(normalised)) return m_arrConfigs[i].m_nLevel;
  }
  return 0;
}

void CQovanConfigMan::CheckModified(unsigned int level, ConfigModifiedDelegate delegate) {
  CSingleLock lock(&m_lock, 1);
  ForEachPass(level, [&](int first, int end, unsigned int) {
    for (int i = first; i < end; ++i) {
      CQovanConfig* config = m_arrConfigs[i].m_pConfig;
      if (config == nullptr || !config->IsModified()) continue;
      if (delegate(m_arrConfigs[i].m_nLevel, config->GetFileName()) < 0) break;
    }
    return true;
  });
}

int CQovanConfigMan::GetFileModifyTime(const char* section, const char* key, unsigned int level) {
  CSingleLock lock(&m_lock, 1);
  int latest = -1;
  ForEachConfig(level, [&](CQovanConfig* config) {
    const int time = config->GetFileModifyTime(section, key);
    if (time > latest) latest = time;
    return true;
  });
  return latest;
}
