#pragma once
// CIniFileEx: an INI file (pendrel::CTLIniFile) whose values expand macros when read with
// get_data: outside macros ("$(MODULE)", the program's folder, and any added), $(key) (a key of
// the section being read), $(section|key) (a key of this file) and ${file|section|key} (a key of
// another INI file in this file's folder; an empty file is this file). Each replacement counts
// one level; a value that needs the maximum depth (50 unless set) or more, or whose macro finds
// nothing, reads as the default, so self-references and cycles (across files too) end there.
// A value is also read as the default when its expansion would grow past kMaxExpandedLength
// bytes, would replace more than kMaxMacroReplacements macro occurrences or would build more than
// kMaxExpansionBytes of values in all (nested keys and other files included), so a few bytes of
// doubling or branching macros cost no more than those caps.
// ReadChange re-reads the file and collects the entries that changed or appeared.
// Thread safety: none; one thread at a time.

#include <map>

#include "util/xml/inifile.h"

// Splits "${file|section|key}"; false when the text is not of that form.
bool ParseOutFile(const pendrel::CString& macro, pendrel::CString& file, pendrel::CString& section,
                  pendrel::CString& key);

class CIniFileEx : public pendrel::CTLIniFile {
 public:
  static constexpr int kMaxExpandedLength = 64 * 1024;
  static constexpr int kMaxMacroReplacements = 1024;
  static constexpr long long kMaxExpansionBytes = 1024 * 1024;

  // What the last get_data spent: macro occurrences replaced, the longest value built and the
  // bytes of all values built.
  struct ExpansionCost {
    int replacements = 0;
    int longestValue = 0;
    long long bytesBuilt = 0;
  };

  explicit CIniFileEx(const char* path = nullptr);
  ~CIniFileEx() override = default;

  void Init();
  // Name and text trimmed, the name upper-cased; false unless the name starts with '$', has '('
  // second or ends with ')'.
  bool AddOutSideMacro(pendrel::CString name, pendrel::CString text);
  pendrel::CString FindOutSideMacro(const pendrel::CString& name) const;
  bool EmptyOutSideMacroList();
  int GetOutSideMacroListNumber() const { return static_cast<int>(m_outsideMacros.size()); }
  void SetMaxMacroDeep(int depth) { m_nMaxMacroDeep = depth; }
  const ExpansionCost& LastExpansionCost() const { return m_lastCost; }

  // The value with its macros expanded, or the default.
  pendrel::CString get_data(const char* section, const char* key, const char* defaultValue);
  // Re-reads the file; the loader's result.
  int Reload();
  // Re-reads the file and returns the number of changed or new entries (or the loader's result
  // when it is 0 or less, or the number of entries when there were none before).
  int ReadChange();
  // Counts the changed or new entries against the previous content, adds them to the change
  // count and returns it.
  int FindChooseChange();
  // The entries found changed or new, and those of the previous content that disappeared.
  const pendrel::CTLIniFile& Changes() const { return m_changes; }
  const pendrel::CTLIniFile& Previous() const { return m_previous; }

  // Replaces every occurrence of macro in text; true when there was one.
  static bool MacroReplace(pendrel::CString& text, const pendrel::CString& macro, const pendrel::CString& replacement);

 private:
  pendrel::CString Expand(const char* section, const char* key, const char* defaultValue, int depth,
                          ExpansionCost& cost);
  // One step on value: 1 expanded, 0 nothing left to expand, -1 the read fails.
  int CheckMacro(const char* section, pendrel::CString& value, int depth, ExpansionCost& cost);
  pendrel::CString InterMacroGetData(const char* section, const pendrel::CString& macro) const;
  bool OutFileMacroReplace(pendrel::CString& value, const pendrel::CString& macro, int depth, ExpansionCost& cost);
  // MacroReplace within the caps, charged to cost; false when there is nothing to replace or
  // the caps would be passed.
  static bool BoundedReplace(pendrel::CString& text, const pendrel::CString& macro,
                             const pendrel::CString& replacement, ExpansionCost& cost);
  bool Myparse_ini(int kind, const pendrel::CString& section, const char* text, int a, int b, int c, int d);
  int EntryCount() const;
  int WalkChanges();

  pendrel::CTLIniFile m_previous;
  pendrel::CTLIniFile m_changes;
  int m_nChangeCount = 0;
  int m_nMaxMacroDeep = 50;
  ExpansionCost m_lastCost;
  std::map<pendrel::CString, pendrel::CString> m_outsideMacros;
};
