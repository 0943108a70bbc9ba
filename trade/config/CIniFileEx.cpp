#include "config/CIniFileEx.h"

#include "file/TLPathUtil.h"
#include "util/TLModuleInfo.h"

using pendrel::CString;

namespace {

constexpr int kDefaultDepth = 50;
constexpr int kPathBuffer = 256;
// A value no INI line holds: marks an entry the previous content lacks.
constexpr char kAbsent[] = "\x01";

CString Trimmed(CString text) {
  text.TrimLeft();
  text.TrimRight();
  return text;
}

int Occurrences(const CString& text, const CString& macro) {
  int count = 0;
  for (int at = text.Find(macro); at >= 0; at = text.Find(macro, at + macro.GetLength())) ++count;
  return count;
}

CString WholeText(const pendrel::CTLIniFile& ini) {
  CString text;
  ini.write_to_text(text);
  return text;
}

}  // namespace

bool ParseOutFile(const CString& macro, CString& file, CString& section, CString& key) {
  const int length = macro.GetLength();
  const bool shaped = (length > 0 && macro[0] == '$') || (length > 1 && macro[1] == '{') ||
                      (length > 0 && macro[length - 1] == '}');
  if (!shaped) return false;
  const int first = macro.Find('|');
  if (first < 1 || first >= length - 1) return false;
  const int second = macro.Find('|', first + 1);
  if (second < 0 || second >= length - 1) return false;
  file = first > 2 ? macro.Mid(2, first - 2) : CString();
  section = macro.Mid(first + 1, second - first - 1);
  key = macro.Mid(second + 1, length - second - 2);
  return true;
}

CIniFileEx::CIniFileEx(const char* path) : pendrel::CTLIniFile() {
  if (path != nullptr && *path != '\0') init_dic_from_file(path);
  Init();
}

void CIniFileEx::Init() {
  m_nChangeCount = 0;
  m_nMaxMacroDeep = kDefaultDepth;
  AddOutSideMacro("$(MODULE)", pendrel::TL_GetModulePath(nullptr));
}

bool CIniFileEx::AddOutSideMacro(CString name, CString text) {
  name = Trimmed(name);
  text = Trimmed(text);
  name.MakeUpper();
  const int length = name.GetLength();
  const bool shaped = (length > 0 && name[0] == '$') || (length > 1 && name[1] == '(') ||
                      (length > 0 && name[length - 1] == ')');
  if (!shaped) return false;
  m_outsideMacros[name] = text;
  return true;
}

CString CIniFileEx::FindOutSideMacro(const CString& name) const {
  CString upper = name;
  upper.MakeUpper();
  const auto found = m_outsideMacros.find(upper);
  return found != m_outsideMacros.end() ? found->second : CString();
}

bool CIniFileEx::EmptyOutSideMacroList() {
  m_outsideMacros.clear();
  return true;
}

bool CIniFileEx::MacroReplace(CString& text, const CString& macro, const CString& replacement) {
  return !macro.IsEmpty() && text.Replace(macro, replacement) > 0;
}

bool CIniFileEx::BoundedReplace(CString& text, const CString& macro, const CString& replacement,
                                ExpansionCost& cost) {
  if (macro.IsEmpty()) return false;
  const int count = Occurrences(text, macro);
  if (count == 0) return false;
  // Checked before the text is built: a doubling chain must not reach the allocator.
  const long long length =
      text.GetLength() + static_cast<long long>(count) * (replacement.GetLength() - macro.GetLength());
  if (count > kMaxMacroReplacements - cost.replacements || length > kMaxExpandedLength ||
      length > kMaxExpansionBytes - cost.bytesBuilt)
    return false;
  cost.replacements += count;
  cost.bytesBuilt += length;
  if (length > cost.longestValue) cost.longestValue = static_cast<int>(length);
  return MacroReplace(text, macro, replacement);
}

CString CIniFileEx::get_data(const char* section, const char* key, const char* defaultValue) {
  m_lastCost = ExpansionCost();
  return Expand(section, key, defaultValue, m_nMaxMacroDeep, m_lastCost);
}

CString CIniFileEx::Expand(const char* section, const char* key, const char* defaultValue, int depth,
                           ExpansionCost& cost) {
  const CString fallback(defaultValue);
  CString value = CTLIniFile::get_data(section, key, defaultValue);
  if (value == fallback) return fallback;
  int levels = 0;
  while (levels < depth) {
    const int step = CheckMacro(section, value, depth - levels - 1, cost);
    if (step < 0) return fallback;
    if (step == 0) break;
    ++levels;
  }
  return levels < depth ? value : fallback;
}

int CIniFileEx::CheckMacro(const char* section, CString& value, int depth, ExpansionCost& cost) {
  const int dollar = value.Find('$');
  if (dollar < 0 || dollar + 1 >= value.GetLength()) return 0;
  const char opening = value[dollar + 1];
  const char closing = opening == '(' ? ')' : opening == '{' ? '}' : '\0';
  const int end = closing != '\0' ? value.Find(closing, dollar + 2) : -1;
  if (end < 0) return 0;
  const CString macro = value.Mid(dollar, end - dollar + 1);
  if (opening == '{') return OutFileMacroReplace(value, macro, depth, cost) ? 1 : -1;
  CString replacement = FindOutSideMacro(macro);
  if (replacement.IsEmpty()) replacement = InterMacroGetData(section, macro);
  if (replacement.IsEmpty()) return -1;
  return BoundedReplace(value, macro, replacement, cost) ? 1 : -1;
}

CString CIniFileEx::InterMacroGetData(const char* section, const CString& macro) const {
  const CString inside = macro.Mid(2, macro.GetLength() - 3);
  const int bar = inside.Find('|');
  if (bar < 0) return CTLIniFile::get_data(section, inside, "");
  return CTLIniFile::get_data(inside.Left(bar), inside.Mid(bar + 1), "");
}

bool CIniFileEx::OutFileMacroReplace(CString& value, const CString& macro, int depth, ExpansionCost& cost) {
  CString file;
  CString section;
  CString key;
  if (!ParseOutFile(macro, file, section, key)) return false;
  CString target = GetPath();
  if (!file.IsEmpty()) {
    char folder[kPathBuffer] = {};
    pendrel::TL_GetFileDirPath(GetPath(), folder, sizeof folder);
    target = CString(folder) + file;
  }
  CString data;
  if (target != GetPath()) {
    CIniFileEx other(target);
    data = other.Expand(section, key, "", depth, cost);
  } else {
    data = Expand(section, key, "", depth, cost);
  }
  return !data.IsEmpty() && BoundedReplace(value, macro, data, cost);
}

int CIniFileEx::Reload() {
  // The loader empties the stored path before it reads its argument.
  const CString path = GetPath();
  return init_dic_from_file(path);
}

int CIniFileEx::EntryCount() const {
  struct Counter {
    int entries = 0;
    bool Count(int kind, const CString&, const char*, int, int, int, int) {
      if (kind == pendrel::INI_PARSE_HEADER || kind == pendrel::INI_PARSE_KEY) ++entries;
      return true;
    }
  } counter;
  const CString text = WholeText(*this);
  ParseIni(text, text.GetLength(), pendrel::IniParseFunc(&counter, &Counter::Count), 0);
  return counter.entries;
}

int CIniFileEx::WalkChanges() {
  const CString text = WholeText(*this);
  ParseIni(text, text.GetLength(), pendrel::IniParseFunc(this, &CIniFileEx::Myparse_ini), 0);
  return m_nChangeCount;
}

int CIniFileEx::ReadChange() {
  const int before = EntryCount();
  const CString previous = WholeText(*this);
  m_previous.init_dic(previous, previous.GetLength());
  const int loaded = Reload();
  if (loaded <= 0) return loaded;
  if (before == 0) return EntryCount();
  m_nChangeCount = 0;
  return WalkChanges();
}

int CIniFileEx::FindChooseChange() { return WalkChanges(); }

bool CIniFileEx::Myparse_ini(int kind, const CString& section, const char* text, int a, int b, int c, int d) {
  if (kind != pendrel::INI_PARSE_KEY) return true;
  const CString name = Trimmed(section);
  const CString key = Trimmed(CString(text + a, b - a));
  const CString value(text + c, d - c);
  if (m_previous.CTLIniFile::get_data(name, key, kAbsent) != value) {
    m_changes._set_data(name, key, value);
    ++m_nChangeCount;
  }
  m_previous._set_data(name, key, nullptr);
  return true;
}
