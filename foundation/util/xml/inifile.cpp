#include "util/xml/inifile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "util/CTLLangEncode.h"
#include "util/TLLocalization.h"
#include "util/xml/CWriteToBuffer.h"
#include "util/xml/CWriteToFile.h"

namespace pendrel {

namespace {

constexpr int kReadChunk = 64 * 1024;

// The scanner behind ParseIni: a state per character (0 line, 1 inside a header, 2 after '=',
// 8 comment). A '[' opens a header only with nothing but blanks before it on its line, and a
// header counts only once its ']' is found on the same line.
class IniScanner {
 public:
  IniScanner(const char* text, const IniParseFunc& callback, int first)
      : m_text(text), m_callback(callback), m_lineStart(first) {}

  bool Step(int i) {
    const char c = m_text[i];
    if (c == '\n' || c == '\r') return EndLine(i, c);
    if (m_state == 0) return InLine(i, c);
    if (m_state == 1 && c == ']') return CloseHeader(i);
    return true;
  }

  // A last key line without its line end, then the open section's span.
  void Finish(int end, bool complete) {
    if (complete && m_state == 2 && !ReportKey(end)) return;
    CloseSpan(end);
  }

  int Lines() const { return m_lines; }

 private:
  bool ReportKey(int end) {
    return m_callback(INI_PARSE_KEY, m_section, m_text, m_lineStart, m_equal, m_equal + 1, end);
  }

  bool EndLine(int i, char c) {
    const bool go = m_state != 2 || ReportKey(i);
    m_state = 0;
    m_blanks = 0;
    if (c == '\n') {
      ++m_lines;
      m_lineStart = i + 1;
    }
    return go;
  }

  bool InLine(int i, char c) {
    if (c == '[' && i - m_lineStart == m_blanks) {
      m_bracket = i;
      m_state = 1;
    } else if (c == '=') {
      m_equal = i;
      m_state = 2;
    } else if (c == '#' || c == ';') {
      m_state = 8;
    } else if (c == ' ' || c == '\t') {
      ++m_blanks;
    }
    return true;
  }

  bool CloseHeader(int i) {
    m_state = 0;
    if (!CloseSpan(m_lineStart)) return false;
    m_section = CString(m_text + m_bracket + 1, i - m_bracket - 1);
    m_sectionStart = m_bracket;
    return m_callback(INI_PARSE_HEADER, m_section, m_text, m_bracket + 1, i, -1, -1);
  }

  // Reports the current section's span up to end, once.
  bool CloseSpan(int end) {
    if (m_section.IsEmpty()) return true;
    const CString name = m_section;
    m_section.Empty();
    return m_callback(INI_PARSE_SPAN, name, name, 0, name.GetLength(), m_sectionStart, end);
  }

  const char* m_text;
  const IniParseFunc& m_callback;
  int m_state = 0;
  CString m_section;
  int m_lineStart;
  int m_equal = -1;
  int m_bracket = -1;
  int m_sectionStart = -1;
  int m_blanks = 0;
  int m_lines = 0;
};

CString Trimmed(const char* text, int length) {
  CString trimmed(text, length);
  trimmed.TrimLeft();
  trimmed.TrimRight();
  return trimmed;
}

CString Upper(const char* text) {
  CString upper(text);
  upper.MakeUpper();
  return upper;
}

// The index name of a key: upper-cased section and key joined by "@@".
CString KeyName(const char* section, const char* key) {
  CString name = Upper(section);
  name += "@@";
  name += Upper(key);
  return name;
}

bool Holds(const char* text, const char* set) { return std::strpbrk(text, set) != nullptr; }

bool StartsHeader(const char* key) {
  while (*key == ' ' || *key == '\t') ++key;
  return *key == '[';
}

int Length(const char* text) { return static_cast<int>(std::strlen(text)); }

// Texts without a "#@language" header are GBK.
CTLLangEncode GbkDescriptor() {
  CTLLangEncode gbk;
  gbk.m_nLanguage = 936;
  gbk.m_nCodePage = 936;
  return gbk;
}

std::uint64_t WithStart(std::uint64_t packed, int start) {
  return (packed & ~std::uint64_t{0xFFFFFFFFu}) | static_cast<std::uint32_t>(start);
}

}  // namespace

CTLIniFile::CTLIniFile() = default;

CTLIniFile::CTLIniFile(const char* path) { init_dic_from_file(path); }

CTLIniFile::~CTLIniFile() { delete m_pLangEncode; }

int CTLIniFile::init_dic_from_file(const char* path) {
  if (path == nullptr || *path == 0) return -1;
  empty();
  m_strPath = path;
  TLFileStatus status{};
  if (TL_GetFileStatus(path, status) == TL_FILE_NOT_FOUND) return -2;
  int lines = -1;
  if (ReadFile(path)) {
    int length = 0;
    const char* data = m_scratch.GetDataBuffer(length);
    lines = _init_dic(data, length);
  }
  m_scratch.Free();
  return lines;
}

bool CTLIniFile::ReadFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  m_scratch.SetDataLength(0);
  bool read = false;
  for (;;) {
    char* at = m_scratch.AllocBuffer(kReadChunk, -1);
    if (at == nullptr) break;
    const std::size_t n = std::fread(at, 1, kReadChunk, file);
    m_scratch.CommitData(static_cast<int>(n));
    if (n < static_cast<std::size_t>(kReadChunk)) {
      read = std::ferror(file) == 0;
      break;
    }
  }
  std::fclose(file);
  return read;
}

int CTLIniFile::init_dic(const char* text, int length) {
  empty();
  return _init_dic(text, length);
}

int CTLIniFile::init_dic(const unsigned short*, int) { return -2; }

int CTLIniFile::_init_dic(const char* text, int length) {
  if (text == nullptr || length <= 0) return 0;
  CTLLangEncode declared;
  if (declared.BuildFromKeyString(text, length) >= 0) {
    delete m_pLangEncode;
    m_pLangEncode = new CTLLangEncode(declared);
  } else {
    declared = GbkDescriptor();
  }
  tlstring converted;
  int localLength = length;
  const char* local = TL_L10N_InputString(text, localLength, converted, declared, 1);
  return init_dic_data(local, localLength);
}

int CTLIniFile::init_dic_data(const char* text, int length) {
  if (text == nullptr || length <= 0) return 0;
  int old = 0;
  m_text.GetDataBuffer(old);
  const bool addLineFeed = text[length - 1] != '\n';
  if (m_text.AllocBuffer(length + 3, -1) == nullptr) return -1;
  m_text.AppendData(text, length, 0);
  if (addLineFeed) m_text.AppendData("\n", 1, 0);
  KeepSpareZeros();
  int total = 0;
  const char* data = m_text.GetDataBuffer(total);
  // Every line gives the index at most one name, and the last section one more.
  m_index.ReserveDeferred(static_cast<int>(std::count(data + old, data + total, '\n')) + 1);
  const int lines = ParseIni(data, total, IniParseFunc(this, &CTLIniFile::IndexLine), old);
  return m_index.ApplyDeferred() ? lines : -1;
}

void CTLIniFile::empty() {
  m_strPath.Empty();
  m_text.Free();
  m_index.RemoveAll();
  m_bModified = false;
  delete m_pLangEncode;
  m_pLangEncode = nullptr;
}

bool CTLIniFile::KeepSpareZeros() {
  char* spare = m_text.AllocBuffer(2, -1);
  if (spare == nullptr) return false;
  spare[0] = 0;
  spare[1] = 0;
  return true;
}

int CTLIniFile::ParseIni(const char* text, int length, const IniParseFunc& callback, int first) {
  if (text == nullptr || first < 0) return 0;
  IniScanner scanner(text, callback, first);
  int i = first;
  while (i < length && scanner.Step(i)) ++i;
  scanner.Finish(i < length ? i : length, i >= length);
  return scanner.Lines();
}

// Lines too long for the packed fields stay unindexed, and an earlier line of the same key
// leaves the index too: the last line is the one every reader takes. The index takes the whole
// load's lines at once (init_dic_data).
bool CTLIniFile::IndexLine(int kind, const CString& name, const char* text, int a, int b, int c, int d) {
  if (kind == INI_PARSE_SPAN) {
    const CString section = Trimmed(name, name.GetLength());
    if (!CTLIniIndex::IsKeyName(section)) m_index.StoreDeferred(Upper(section), CTLIniIndex::PackSection(c, d - c));
  } else if (kind == INI_PARSE_KEY) {
    const CString section = Trimmed(name, name.GetLength());
    const CString indexName = KeyName(section, Trimmed(text + a, b - a));
    if (b - a > INI_MAX_KEY_LENGTH || d - c > INI_MAX_VALUE_LENGTH)
      m_index.RemoveDeferred(indexName);
    else
      m_index.StoreDeferred(indexName, CTLIniIndex::PackKey(a, b - a, d - c));
  }
  return true;
}

CString CTLIniFile::get_data(const char* section, const char* key, const char* defaultValue) const {
  std::uint64_t packed = 0;
  if (section == nullptr || key == nullptr || !m_index.Find(KeyName(section, key), packed))
    return CString(defaultValue);
  int length = 0;
  const char* data = m_text.GetDataBuffer(length);
  const int start = CTLIniIndex::Start(packed) + CTLIniIndex::KeyLength(packed) + 1;
  return CString(data + start, CTLIniIndex::ValueLength(packed));
}

CString CTLIniFile::get_self_data(const CString& section, const CString& key, const CString& defaultValue) const {
  return get_data(section, key, defaultValue);
}

long CTLIniFile::get_data_long(const char* section, const char* key, const char* defaultValue) const {
  return std::atoi(get_data(section, key, defaultValue));
}

unsigned int CTLIniFile::WalkSection(const char* section, const IniParseFunc& callback) const {
  if (section == nullptr) return 0xFFFFFFFFu;
  const CString name = Upper(section);
  std::uint64_t packed = 0;
  if (CTLIniIndex::IsKeyName(name) || !m_index.Find(name, packed)) return 0xFFFFFFFFu;
  int length = 0;
  const char* data = m_text.GetDataBuffer(length);
  const int start = CTLIniIndex::Start(packed);
  return static_cast<unsigned int>(ParseIni(data, start + CTLIniIndex::SpanLength(packed), callback, start));
}

bool CTLIniFile::Acceptable(const char* section, const char* key, const char* value) const {
  if (Holds(section, "]\r\n") || std::strstr(section, "@@") != nullptr) return false;
  if (Length(key) > INI_MAX_KEY_LENGTH || Holds(key, "=#;\r\n") || StartsHeader(key)) return false;
  return Length(value) <= INI_MAX_VALUE_LENGTH && !Holds(value, "\r\n");
}

bool CTLIniFile::_set_data(const char* section, const char* key, const char* value) {
  if (section == nullptr) return false;
  if (key == nullptr) return empty_section(section);
  if (value == nullptr) return RemoveKeyLine(section, key);
  if (!Acceptable(section, key, value)) return false;
  const CString name = KeyName(section, key);
  std::uint64_t packed = 0;
  if (m_index.Find(name, packed)) return ReplaceValue(name, packed, value);
  if (m_index.Find(Upper(section), packed))
    return InsertKeyLine(KeyName(section, Trimmed(key, Length(key))),
                         CTLIniIndex::Start(packed) + CTLIniIndex::SpanLength(packed), key, value);
  return AppendSection(section, key, value);
}

bool CTLIniFile::RemoveKeyLine(const char* section, const char* key) {
  const CString name = KeyName(section, key);
  std::uint64_t packed = 0;
  if (!m_index.Find(name, packed)) return false;
  int length = 0;
  const char* data = m_text.GetDataBuffer(length);
  const int start = CTLIniIndex::Start(packed);
  const int valueEnd = start + CTLIniIndex::KeyLength(packed) + 1 + CTLIniIndex::ValueLength(packed);
  const void* lineFeed = std::memchr(data + valueEnd, '\n', static_cast<std::size_t>(length - valueEnd));
  int cutStart = start;
  int cutEnd = lineFeed != nullptr ? static_cast<int>(static_cast<const char*>(lineFeed) - data) + 1 : length;
  // A key written behind a header on the header's line: the header stays.
  if (const int close = HeaderCloseIn(start, start + CTLIniIndex::KeyLength(packed)); close >= 0) {
    cutStart = close + 1;
    cutEnd = valueEnd;
  }
  if (!AddNewData(cutStart, cutEnd - cutStart, nullptr, 0)) return false;
  m_index.Remove(name);
  UpdateOffset(cutEnd, cutStart - cutEnd);
  m_bModified = true;
  return true;
}

bool CTLIniFile::ReplaceValue(const CString& name, std::uint64_t packed, const char* value) {
  const int newLength = Length(value);
  const int oldLength = CTLIniIndex::ValueLength(packed);
  const int start = CTLIniIndex::Start(packed) + CTLIniIndex::KeyLength(packed) + 1;
  if (!AddNewData(start, oldLength, value, newLength)) return false;
  if (newLength != oldLength) {
    UpdateOffset(start + oldLength, newLength - oldLength);
    m_index.Store(name, CTLIniIndex::PackKey(CTLIniIndex::Start(packed), CTLIniIndex::KeyLength(packed), newLength));
  }
  m_bModified = true;
  return true;
}

bool CTLIniFile::InsertKeyLine(const CString& name, int at, const char* key, const char* value) {
  if (*key != 0) {
    CString line(key);
    line += '=';
    line += value;
    line += '\n';
    if (!AddNewData(at, 0, line, line.GetLength())) return false;
    UpdateOffset(at, line.GetLength());
    m_index.Store(name, CTLIniIndex::PackKey(at, Length(key), Length(value)));
  }
  m_bModified = true;
  return true;
}

bool CTLIniFile::AppendSection(const char* section, const char* key, const char* value) {
  CString block("[");
  block += section;
  block += "]\n";
  if (*key != 0) {
    block += key;
    block += '=';
    block += value;
    block += '\n';
  }
  if (init_dic_data(block, block.GetLength()) < 0) return false;
  m_bModified = true;
  return true;
}

int CTLIniFile::InsertBefore(const char* section, const char* key, const char* value, const char* beforeKey) {
  if (section == nullptr || key == nullptr || value == nullptr || beforeKey == nullptr) return -1;
  if (!Acceptable(section, key, value)) return -1;
  RemoveKeyLine(section, key);
  std::uint64_t packed = 0;
  if (!m_index.Find(KeyName(section, beforeKey), packed)) return _set_data(section, key, value) ? 0 : -1;
  const CString name = KeyName(section, Trimmed(key, Length(key)));
  return InsertKeyLine(name, CTLIniIndex::Start(packed), key, value) ? 0 : -1;
}

bool CTLIniFile::empty_section(const char* section) {
  if (section == nullptr) {
    m_text.Free();
    m_index.RemoveAll();
    m_bModified = true;
    return true;
  }
  const CString name = Upper(section);
  std::uint64_t packed = 0;
  if (CTLIniIndex::IsKeyName(name) || !m_index.Find(name, packed)) return false;
  const int end = CTLIniIndex::Start(packed) + CTLIniIndex::SpanLength(packed);
  const int start = HeaderLineStart(CTLIniIndex::Start(packed));
  if (!AddNewData(start, end - start, nullptr, 0)) return false;
  m_index.Remove(name);
  CString prefix = name;
  prefix += "@@";
  m_index.RemovePrefixed(prefix);
  UpdateOffset(end, start - end);
  m_bModified = true;
  return true;
}

bool CTLIniFile::AddNewData(int offset, int oldLength, const char* text, int newLength) {
  int length = 0;
  m_text.GetDataBuffer(length);
  if (offset < 0 || oldLength < 0 || newLength < 0 || offset > length - oldLength) return false;
  if (newLength > 0 && text == nullptr) return false;
  const int delta = newLength - oldLength;
  if (delta > 0 && m_text.AllocBuffer(delta + 2, -1) == nullptr) return false;
  char* data = m_text.GetDataBuffer(length);
  if (data == nullptr) return true;
  std::memmove(data + offset + newLength, data + offset + oldLength,
               static_cast<std::size_t>(length - offset - oldLength));
  if (newLength > 0) std::memcpy(data + offset, text, static_cast<std::size_t>(newLength));
  m_text.SetDataLength(length + delta);
  KeepSpareZeros();
  return true;
}

// The ']' of a header that opens the text between lineStart and end, or -1.
int CTLIniFile::HeaderCloseIn(int lineStart, int end) const {
  int length = 0;
  const char* data = m_text.GetDataBuffer(length);
  int at = lineStart;
  while (at < end && (data[at] == ' ' || data[at] == '\t')) ++at;
  if (at >= end || data[at] != '[') return -1;
  const void* close = std::memchr(data + at, ']', static_cast<std::size_t>(end - at));
  return close != nullptr ? static_cast<int>(static_cast<const char*>(close) - data) : -1;
}

// The blanks before a header's '[' go with it, so the text keeps ending with a line feed.
int CTLIniFile::HeaderLineStart(int bracket) const {
  int length = 0;
  const char* data = m_text.GetDataBuffer(length);
  while (bracket > 0 && (data[bracket - 1] == ' ' || data[bracket - 1] == '\t')) --bracket;
  return bracket;
}

void CTLIniFile::UpdateOffset(int from, int delta) {
  for (int i = 0; i < m_index.GetCount(); ++i) {
    const char* name = nullptr;
    const std::uint64_t packed = m_index.EntryAt(i, name);
    const int start = CTLIniIndex::Start(packed);
    if (start >= from) {
      m_index.StoreAt(i, WithStart(packed, start + delta));
    } else if (!CTLIniIndex::IsKeyName(name) && from <= start + CTLIniIndex::SpanLength(packed)) {
      m_index.StoreAt(i, CTLIniIndex::PackSection(start, CTLIniIndex::SpanLength(packed) + delta));
    }
  }
}

bool CTLIniFile::parse_combine(int kind, const CString& section, const char* text, int a, int b, int c, int d) {
  if (kind == INI_PARSE_KEY)
    _set_data(Trimmed(section, section.GetLength()), Trimmed(text + a, b - a), CString(text + c, d - c));
  return true;
}

bool CTLIniFile::write_to_file(const char* path) {
  if (path == nullptr) {
    if (!m_bModified) return true;
    path = m_strPath;
  }
  if (*path == 0) return false;
  CWriteToFile writer(path);
  if (!_write_to(IniWriteFunc(&writer, &CWriteToFile::funcWrite))) return false;
  m_bModified = false;
  return true;
}

int CTLIniFile::write_to_buffer(CTLSmartBuffer& buffer) {
  CWriteToBuffer writer(buffer);
  if (!_write_to(IniWriteFunc(&writer, &CWriteToBuffer::funcWrite))) return -1;
  int length = 0;
  buffer.GetDataBuffer(length);
  return length;
}

int CTLIniFile::write_to_text(CString& text) const {
  int length = 0;
  const char* data = m_text.GetDataBuffer(length);
  text = CString(data, length);
  return length;
}

bool CTLIniFile::_write_to(const IniWriteFunc& writer) {
  int length = 0;
  const char* data = m_text.GetDataBuffer(length);
  if (length == 0) return writer("", 0);
  CTLLangEncode assumed = GbkDescriptor();
  tlstring converted;
  const char* out = TL_L10N_OutputString(data, length, converted,
                                         m_pLangEncode != nullptr ? m_pLangEncode : &assumed, 1);
  return writer(out, length);
}

}  // namespace pendrel
