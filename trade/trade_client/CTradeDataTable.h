#pragma once
// The result table of a trade reply: the rows of the server's "hd1.0" table in a table of typed
// values, and a list of extra key-value pairs that travel with it.
// Thread safety: none; filled by the thread that decoded the reply, read afterwards.

#include "file/CTLTable2.h"
#include "util/CTLKey2Value.h"

class Hd10TableLayout;

namespace pendrel {
class CTLLangEncode;
}  // namespace pendrel

// Column property names.
inline constexpr const char* TDT_COL_TYPE = "type";
inline constexpr const char* TDT_COL_DEC = "dec";
inline constexpr const char* TDT_COL_WIDTH = "width";
inline constexpr const char* TDT_COL_ALIGN = "align";
inline constexpr const char* TDT_COL_OPS = "opstion";

class CTradeDataTable : public pendrel::CTLTable2 {
 public:
  // ParseBuffer: a table refused for what it would cost.
  static constexpr int TABLE_REFUSED = -2;

  CTradeDataTable() = default;
  ~CTradeDataTable();

  // Appends the columns and rows of an "hd1.0" table, its texts converted from codePage (null:
  // code page 936); of columns sharing an id only the last. Returns the table's row count; 0,
  // adding nothing, when the data is not such a table or any size inside it does not fit; -1 for
  // no data; TABLE_REFUSED, adding nothing, for a table that would cost far more than its bytes
  // (Hd10TableLayout.h; rows whose records and cells would cost more than a few times the bytes,
  // beyond an allowance that any broker's reply stays within) or when memory ran out while
  // filling it.
  int ParseBuffer(const char* data, int length, pendrel::CTLLangEncode* codePage);

  void CopyFrom(const CTradeDataTable& other);
  // Drops the extra pairs, rows and columns.
  void ClearData();
  void ClearAllExtraData();

  pendrel::CString GetExtraData(const char* key) const { return m_extra.GetValue(key); }
  const char* GetExtraDataRef(const char* key) const { return m_extra.GetValueRef(key); }
  // The key must be lower case already.
  const char* GetExtraDataRefQuick(const pendrel::CString& key) const {
    return m_extra.GetValueRefQuick(key);
  }
  void SetExtraData(const char* key, const char* text) { m_extra.SetValue(key, text); }
  void SetExtraData(const char* key, int value) { m_extra.SetValue(key, value); }
  int RemoveExtraKey(const char* key) { return m_extra.RemoveKey(key); }
  void ParseExtraData(const char* text, const char* separators, int length) {
    m_extra.ParseText(text, separators, length);
  }

 private:
  void Fill(const Hd10TableLayout& layout, pendrel::CTLLangEncode& codePage);

  pendrel::CTLKey2Value m_extra;
};
