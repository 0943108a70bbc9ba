#pragma once
// String resources: texts kept in INI files, one section per named source, one id=text line per
// text. A source is registered once; a text is read from its file on first use and cached for
// the life of the process, so a returned pointer stays valid and a later change of the file is
// not seen. Texts may hold the escapes \\ \n \r \t.
//
// Thread safety: the text cache is guarded by the instance's lock; sources are registered before
// other threads load texts (the source map has no lock). When two threads load the same missing
// text, the first stored copy stays and the second is dropped.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "mem/TLAllocator.h"
#include "thread/CCriticalSection.h"

namespace pendrel {

class CTLIniFile;

class CStringSource {
 public:
  CStringSource();
  ~CStringSource();
  CStringSource(const CStringSource&) = delete;
  CStringSource& operator=(const CStringSource&) = delete;

  static CStringSource* Instance();

  // (path, name): 1 when the file was loaded now; 0 for a null path, a null or empty name, a
  // name taken already (the path is not read) or a file that cannot be read.
  int LoadProfile(const char* path, const char* name);
  // (id, source name): the cached text, or null when the source or id is missing or the text
  // is empty.
  const char* LoadString(const char* id, const char* source);
  // (cache key): the cached text, or null.
  const char* FindStringSource(const char* key);
  // (cache key, text): stores the text unless the key holds one already; the cached text.
  const char* SetToMapCache(const char* key, const char* text);
  // (id, cache key, source name): reads one text from the source's file into the cache.
  const char* SetIDToSource(const char* id, const char* key, const char* source);

  // The cache key of a source and id: the name, a 0x01 byte, the id (so "err"+"12" and
  // "err1"+"2" stay apart).
  static std::string MakeKey(const char* source, const char* id);

 private:
  using PooledString = std::basic_string<char, std::char_traits<char>, tlallocator<char>>;
  struct Hash {
    size_t operator()(const PooledString& s) const {
      return std::hash<std::string_view>()(std::string_view(s.data(), s.size()));
    }
  };
  struct IniDeleter {
    void operator()(CTLIniFile* file) const;
  };

  CCriticalSection m_lock;
  std::unordered_map<PooledString, PooledString, Hash> m_cache;
  std::unordered_map<PooledString, std::unique_ptr<CTLIniFile, IniDeleter>, Hash> m_sources;
};

// The free forms of the instance's operations.
int TL_LoadStringSource(const char* path, const char* name);
const char* TL_LoadString(const char* id, const char* source);
const char* TL_LoadString(int id, const char* source);

}  // namespace pendrel
