#pragma once
// Every configuration file one trade client handle has opened, each filed under a single-level
// word (file id and one level, see config/ConfigLevel.h), with reads and writes that pass over
// the levels a word names: the lowest nibble first, each pass covering the entries filed under
// the file id and that level, in the order they were filed.
//
// Reads take the first configuration that answers (an empty value falls through to the next
// level); writes go to the first configuration that takes them (an open store, or one opened
// with 0x10 that opens at its first write). Files reach the disk only through SetValue with
// write flag 1 and through WriteConfig; closing, removing, re-reading and destroying never write.
//
// Thread safety: one recursive lock per manager around every operation, reads included; the
// delegates run under it. The handle and the trade module serialise through this lock.

#include "config/CConfigBase.h"
#include "config/CSingleConfig.h"
#include "thread/CCriticalSection.h"
#include "util/CTLArray.h"
#include "util/mfcport/CString.h"

class CQovanConfig;

// (level word of the entry, file name) -> a negative answer ends the pass.
using ConfigModifiedDelegate = fastdelegate::FastDelegate2<unsigned int, const char*, int>;
// (entry index, entry) -> a negative answer stops the walk.
using ConfigEntryDelegate = fastdelegate::FastDelegate2<int, CSingleConfig*, int>;

inline constexpr unsigned int CONFIG_WRITE_NOW = 0x1;

class CQovanConfigMan : public pendrel::CTLObject {
 public:
  CQovanConfigMan() = default;
  // Frees the configurations still filed (nothing is written).
  ~CQovanConfigMan() override;
  CQovanConfigMan(const CQovanConfigMan&) = delete;
  CQovanConfigMan& operator=(const CQovanConfigMan&) = delete;

  // 0 opened and filed; -6 no name; -3 already filed under this word (or, filed under another,
  // its store already open: it then only moves to this word); -1 the table is full; else the
  // open code, nothing filed.
  int OpenConfig(const char* name, unsigned int level, unsigned int flags);
  CSingleConfig* FindConfigByFileName(const char* name);
  // Takes ownership; files it after the entries of an equal word.
  void AddConfig(unsigned int level, CQovanConfig* config);
  // The first entry filed under exactly level (0: every entry), its index and the run's length
  // added to count; null (first and count untouched) when there is none.
  CSingleConfig* FindConfig(unsigned int level, int& first, int& count);

  pendrel::CString GetValue(const char* section, const char* key, unsigned int level, const char* defaultValue);
  unsigned int GetValue(const char* section, const char* key, unsigned int level, unsigned int defaultValue);
  // 0 a configuration took the value (written at once with CONFIG_WRITE_NOW); -2 none did.
  int SetValue(const char* section, const char* key, const char* value, unsigned int level, unsigned int flags);
  int SetValue(const char* section, const char* key, unsigned int value, unsigned int level, unsigned int flags);
  int GetBinaryValue(const char* section, const char* key, unsigned int level, pendrel::CTLSmartBuffer& buffer);
  int SetBinaryValue(const char* section, const char* key, unsigned int level, const void* data, int length);
  // Each level is announced first by a call (null, null, pass key as "%x"). FindKey: the first
  // positive count of a configuration, else 0. FindAllKey: the sum of every non-negative count.
  int FindKey(const char* section, unsigned int flags, unsigned int level, ConfigKeyDelegate delegate);
  int FindAllKey(const char* section, unsigned int flags, unsigned int level, ConfigKeyDelegate delegate);

  // Over every entry of every pass; the number of entries visited.
  int DeleteTree(const char* section, unsigned int level);
  int WriteConfig(unsigned int level);
  int CloseConfig(unsigned int level);
  int ReloadConfig(unsigned int level);
  int DeleteConfigFile(unsigned int level);
  // Closes, frees and unfiles the entries of every pass (0: all); unsaved changes are dropped.
  int RemoveConfig(unsigned int level);
  // 1 removed, 0 not filed, -6 no name.
  int RemoveConfig(const char* name);
  // The level word of the first configuration owning the name, else 0.
  unsigned int CheckConfig(const char* name);
  void CheckModified(unsigned int level, ConfigModifiedDelegate delegate);
  // The latest modification time over the passes, else -1.
  int GetFileModifyTime(const char* section, const char* key, unsigned int level);
  void LookupConfig(ConfigEntryDelegate delegate);

 private:
  // Visits the index range [first, end) of each pass of level with its pass key; a false
  // answer stops.
  template <class Visit>
  void ForEachPass(unsigned int level, Visit visit);
  // Calls act(config) for each configuration of each pass; a false answer stops.
  template <class Act>
  void ForEachConfig(unsigned int level, Act act);
  // Calls act(config) for every configuration of every pass; the number of entries visited.
  template <class Act>
  int ApplyToEvery(unsigned int level, Act act);
  // Asks each configuration of each pass for the section's keys; found(count) hears every
  // configuration that had some, and a false answer stops.
  template <class Found>
  void FindKeyInPasses(const char* section, unsigned int flags, unsigned int level,
                       ConfigKeyDelegate delegate, Found found);
  int LowerBound(unsigned int level) const;
  // Files the entry after those of an equal word; false when the table is full.
  bool InsertEntry(unsigned int level, CQovanConfig* config);

  pendrel::CTLArray<CSingleConfig> m_arrConfigs;
  pendrel::CCriticalSection m_lock;
};
