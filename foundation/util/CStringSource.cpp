#include "util/CStringSource.h"

#include <cstdio>

#include "thread/CSingleLock.h"
#include "util/CTLSingleton.h"
#include "util/mfcport/CString.h"
#include "util/strutil/TLTextFunctions.h"
#include "util/xml/inifile.h"

namespace pendrel {

void CStringSource::IniDeleter::operator()(CTLIniFile* file) const { delete file; }

CStringSource::CStringSource() = default;
CStringSource::~CStringSource() = default;

CStringSource* CStringSource::Instance() { return CTLSingleton<CStringSource>::Instance(); }

std::string CStringSource::MakeKey(const char* source, const char* id) {
  std::string key = source != nullptr ? source : "";
  key += '\x01';
  key += id != nullptr ? id : "";
  return key;
}

int CStringSource::LoadProfile(const char* path, const char* name) {
  if (path == nullptr || name == nullptr || *name == '\0') return 0;
  const PooledString sourceName(name);
  if (m_sources.count(sourceName) != 0) return 0;
  std::unique_ptr<CTLIniFile, IniDeleter> file(new CTLIniFile());
  if (file->init_dic_from_file(path) <= 0) return 0;
  m_sources.emplace(sourceName, std::move(file));
  return 1;
}

const char* CStringSource::LoadString(const char* id, const char* source) {
  if (id == nullptr || source == nullptr) return nullptr;
  const std::string key = MakeKey(source, id);
  const char* cached = FindStringSource(key.c_str());
  return cached != nullptr ? cached : SetIDToSource(id, key.c_str(), source);
}

const char* CStringSource::FindStringSource(const char* key) {
  CSingleLock lock(&m_lock, 1);
  const auto found = m_cache.find(PooledString(key));
  return found != m_cache.end() ? found->second.c_str() : nullptr;
}

const char* CStringSource::SetToMapCache(const char* key, const char* text) {
  CSingleLock lock(&m_lock, 1);
  return m_cache.emplace(PooledString(key), PooledString(text)).first->second.c_str();
}

const char* CStringSource::SetIDToSource(const char* id, const char* key, const char* source) {
  const auto found = m_sources.find(PooledString(source));
  if (found == m_sources.end()) return nullptr;
  CString text = found->second->get_data(source, id, "");
  if (text.IsEmpty()) return nullptr;
  TL_UnEscapeString(text);
  return SetToMapCache(key, text.c_str());
}

int TL_LoadStringSource(const char* path, const char* name) {
  return CStringSource::Instance()->LoadProfile(path, name);
}

const char* TL_LoadString(const char* id, const char* source) {
  return CStringSource::Instance()->LoadString(id, source);
}

const char* TL_LoadString(int id, const char* source) {
  char text[32];
  snprintf(text, sizeof text, "%d", id);
  return TL_LoadString(text, source);
}

}  // namespace pendrel
