#pragma once
// CTLIniFile: the text of one INI file in memory, indexed by position, edited in place so that a
// file written back keeps its comments, blank lines, order and spacing.
//
// The text is held in the local code page and always ends with a line feed when not empty. The
// index (CTLIniIndex) maps upper-cased, trimmed names to packed positions; every edit moves only
// the bytes behind its point and shifts the positions behind it, nothing re-parses the text.
// Lookups upper-case their arguments but do not trim them. Key lines longer than the packed
// fields hold (key over INI_MAX_KEY_LENGTH, value over INI_MAX_VALUE_LENGTH) stay in the text
// but are not indexed, and edits that would make one are refused.
//
// Thread safety: none; the user serialises access (the profile functions of
// util/xml/TLPrivateProfile.h take the process-wide INI lock).

#include <type_traits>

#include "util/CTLSmartBuffer.h"
#include "util/FastDelegate.h"
#include "util/mfcport/CString.h"
#include "util/xml/CTLIniIndex.h"

namespace pendrel {

class CTLLangEncode;

// What ParseIni reports to its callback, with the arguments (name, text, a, b, c, d):
// - INI_PARSE_HEADER: the header's untrimmed name, the text, the position after '[', the
//   position of ']', -1, -1;
// - INI_PARSE_KEY: the current section's untrimmed name, the text, the line start, the position
//   of '=', the position after it, the position of the line end (or of the text's end);
// - INI_PARSE_SPAN: a section's untrimmed name, the name's bytes, 0, the name's length, the
//   position of its '[', the end of its span.
inline constexpr int INI_PARSE_HEADER = 1;
inline constexpr int INI_PARSE_KEY = 2;
inline constexpr int INI_PARSE_SPAN = 4;

// A callback of ParseIni; false stops the scan.
using IniParseFunc = fastdelegate::FastDelegate7<int, const CString&, const char*, int, int, int, int, bool>;
// A writer of _write_to: receives the converted text once; false when it could not write it.
using IniWriteFunc = fastdelegate::FastDelegate2<const char*, int, bool>;

class CTLIniFile {
 public:
  CTLIniFile();
  explicit CTLIniFile(const char* path);
  virtual ~CTLIniFile();
  CTLIniFile(const CTLIniFile&) = delete;
  CTLIniFile& operator=(const CTLIniFile&) = delete;

  // Loading. init_dic_from_file: -1 for a null or empty path; -2 when the file does not exist
  // (the object empty, the path stored so a later write creates it); -1 when it cannot be read;
  // else the number of line feeds. init_dic empties the object first, _init_dic and
  // init_dic_data append. A text that starts with a "#@language" header is converted from its
  // language into the local code page and written back in it; any other is taken as GBK.
  int init_dic_from_file(const char* path);
  int init_dic(const char* text, int length);
  // Wide text is not supported: -2 and nothing changes.
  int init_dic(const unsigned short* text, int length);
  int _init_dic(const char* text, int length);
  // Appends local text (a line feed added when missing) and indexes only the appended part.
  // The number of its line feeds; 0 for length 0, -1 when memory runs out.
  int init_dic_data(const char* text, int length);
  // Clears path, text, index, modified flag and encoding.
  void empty();

  // Reading: the value as written, or the default (null counts as "").
  CString get_data(const char* section, const char* key, const char* defaultValue) const;
  CString get_self_data(const CString& section, const CString& key, const CString& defaultValue) const;
  long get_data_long(const char* section, const char* key, const char* defaultValue) const;
  // Calls deliver(trimmed key, exact value) for each key line of the section's span in order; a
  // deliver that returns a number stops the walk by answering a negative one. 0xFFFFFFFF when the
  // section is not indexed, else the number of line feeds in the span.
  template <class Deliver>
  unsigned int get_section(const char* section, Deliver deliver) const;

  // Editing; every change sets the modified flag. _set_data: a null key removes the section, a
  // null value the key's line; otherwise sets the value, adding the key line at the end of the
  // section's span, or the section and key at the end of the text. False (nothing changed) for
  // a null section, a missing key or section to remove, a key or value beyond the packed limits,
  // or names and values that would break the line structure (line breaks anywhere, ']' in a
  // section, '=', '#' or ';' in a key, a key that starts with '[').
  bool _set_data(const char* section, const char* key, const char* value);
  // Removes the key, then inserts "key=value" as a line of its own at the start of the before
  // key's line (as _set_data when that key is not indexed). 0, or -1 for a null argument or a
  // refused key or value (nothing changed).
  int InsertBefore(const char* section, const char* key, const char* value, const char* beforeKey);
  // Null: clears text and index. Else removes the section's header line and everything up to
  // the next header, and all its keys from the index; false when it is not indexed.
  bool empty_section(const char* section);
  // Replaces oldLength bytes at offset by newLength bytes of text; the index is left alone.
  // False for a range outside the text or when memory runs out (nothing changed).
  bool AddNewData(int offset, int oldLength, const char* text, int newLength);
  // Every position at or behind from moves by delta; a section span that contains from (starts
  // before it and ends at or behind it) changes its length by delta.
  void UpdateOffset(int from, int delta);
  // A ParseIni callback that sets each key line of another text into this one (trimmed
  // section and key, exact value).
  bool parse_combine(int kind, const CString& section, const char* text, int a, int b, int c, int d);

  // Writing. write_to_file(null) writes to the stored path only when modified (true without
  // writing otherwise); an empty path gives false. The file is replaced through a temporary
  // file in its folder, so a failure leaves the old file; text and modified flag stay as they
  // were then, and success clears the flag.
  bool write_to_file(const char* path);
  // Appends the converted text; the buffer's length, -1 when memory runs out.
  int write_to_buffer(CTLSmartBuffer& buffer);
  // The text as held in memory, unconverted; its length.
  int write_to_text(CString& text) const;
  // Converts the text once into the file's encoding and hands it to writer.
  bool _write_to(const IniWriteFunc& writer);

  // Scans text from first to length and reports headers, key lines and section spans; returns
  // the number of line feeds scanned.
  static int ParseIni(const char* text, int length, const IniParseFunc& callback, int first);

  bool IsModified() const { return m_bModified; }
  const CString& GetPath() const { return m_strPath; }
  // The declared language of the text, null when none was declared.
  const CTLLangEncode* GetLangEncode() const { return m_pLangEncode; }

 private:
  bool IndexLine(int kind, const CString& name, const char* text, int a, int b, int c, int d);
  unsigned int WalkSection(const char* section, const IniParseFunc& callback) const;
  bool ReadFile(const char* path);
  bool KeepSpareZeros();
  int HeaderLineStart(int bracket) const;
  int HeaderCloseIn(int lineStart, int end) const;
  bool Acceptable(const char* section, const char* key, const char* value) const;
  bool RemoveKeyLine(const char* section, const char* key);
  bool ReplaceValue(const CString& name, std::uint64_t packed, const char* value);
  bool InsertKeyLine(const CString& name, int at, const char* key, const char* value);
  bool AppendSection(const char* section, const char* key, const char* value);

  CTLIniIndex m_index;
  CString m_strPath;
  CTLSmartBuffer m_text;
  CTLSmartBuffer m_scratch;
  bool m_bModified = false;
  CTLLangEncode* m_pLangEncode = nullptr;
};

template <class Deliver>
unsigned int CTLIniFile::get_section(const char* section, Deliver deliver) const {
  struct Walk {
    Deliver& deliver;
    bool OnLine(int kind, const CString&, const char* text, int a, int b, int c, int d) {
      if (kind != INI_PARSE_KEY) return true;
      CString key(text + a, b - a);
      key.TrimLeft();
      key.TrimRight();
      const CString value(text + c, d - c);
      if constexpr (std::is_void_v<decltype(deliver(key, value))>) {
        deliver(key, value);
        return true;
      } else {
        return deliver(key, value) >= 0;
      }
    }
  } walk{deliver};
  return WalkSection(section, IniParseFunc(&walk, &Walk::OnLine));
}

}  // namespace pendrel
