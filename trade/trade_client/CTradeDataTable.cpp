#include "trade_client/CTradeDataTable.h"

#include <cstdint>
#include <cstring>

#include "trade_client/Hd10TableLayout.h"
#include "util/CTLLangEncode.h"
#include "util/TLCityHash.h"
#include "util/TLLocalization.h"

namespace {

using Column = Hd10TableLayout::Column;

bool IsTrimmed(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// A fixed text field up to its first NUL, converted to the local code page, white space trimmed.
pendrel::CString LocalText(const unsigned char* field, int size, pendrel::CTLLangEncode& codePage) {
  int length = static_cast<int>(strnlen(reinterpret_cast<const char*>(field), static_cast<std::size_t>(size)));
  pendrel::tlstring converted;
  const char* text = pendrel::TL_L10N_InputString(reinterpret_cast<const char*>(field), length,
                                                  converted, codePage, 1);
  int begin = 0;
  while (begin < length && IsTrimmed(text[begin])) ++begin;
  while (length > begin && IsTrimmed(text[length - 1])) --length;
  return pendrel::CString(text + begin, length - begin);
}

unsigned short StoredType(unsigned short type) { return type == 0x1000 ? 0x2000 : type; }
bool IsDecimal(const Column& column) { return column.type == 0x5000; }
int Decimals(const Column& column) { return IsDecimal(column) ? column.sizeByte & 0xF : 0; }

int Width(const Column& column) {
  const int decimals = Decimals(column);
  return (column.sizeByte >> 4) + decimals + (decimals > 0 ? 1 : 0);
}

int Align(unsigned char flags) {
  if ((flags & Hd10TableLayout::FLAG_ALIGN2) != 0) return 2;
  return (flags & Hd10TableLayout::FLAG_ALIGN1) != 0 ? 1 : 0;
}

void SetProperties(pendrel::CTLColumn2& target, const Column& column) {
  target.SetProperty(TDT_COL_TYPE, static_cast<int>(StoredType(column.type)));
  if (IsDecimal(column)) target.SetProperty(TDT_COL_DEC, Decimals(column));
  target.SetProperty(TDT_COL_WIDTH, Width(column));
  target.SetProperty(TDT_COL_ALIGN, Align(column.flags));
  const int options = ((column.flags & Hd10TableLayout::FLAG_OPTION1) != 0 ? 1 : 0) +
                      ((column.flags & Hd10TableLayout::FLAG_KEY) != 0 ? 2 : 0);
  if (options != 0) target.SetProperty(TDT_COL_OPS, options);
}

// Over the key columns' fields in turn when there are any, else over the whole row.
unsigned long long RowId(const Hd10TableLayout& layout, const unsigned char* row) {
  unsigned long hash = 0;
  bool keyed = false;
  for (const Column& column : layout.Columns()) {
    if ((column.flags & Hd10TableLayout::FLAG_KEY) == 0) continue;
    hash = pendrel::TL_CityHash64WithSeed(reinterpret_cast<const char*>(row + column.fieldOffset),
                                          static_cast<unsigned long>(column.fieldSize), hash);
    keyed = true;
  }
  if (keyed) return hash;
  return pendrel::TL_CityHash64WithSeed(reinterpret_cast<const char*>(row),
                                        static_cast<unsigned long>(layout.RowSize()), 0);
}

void SaveCell(pendrel::CTLTable2& table, int row, int position, const Hd10TableLayout& layout,
              const Column& column, const unsigned char* field, pendrel::CTLLangEncode& codePage) {
  switch (column.type) {
    case 0x3000:
    case 0x4000:
      table.SetValue(row, position, static_cast<int>(Hd10TableLayout::Little<std::int32_t>(field)));
      return;
    case 0x5000:
      table.SetValue(row, position, Hd10TableLayout::Little<double>(field));
      return;
    case 0x6000: {
      std::uint32_t length = 0;
      const unsigned char* memo = layout.Memo(field, length);
      pendrel::CTLValue value;
      value.SetMemo(const_cast<unsigned char*>(memo), length);
      table.SetValue(row, position, value);
      return;
    }
    default:
      table.SetValue(row, position, LocalText(field, column.fieldSize, codePage).c_str());
  }
}

}  // namespace

CTradeDataTable::~CTradeDataTable() { m_extra.RemoveAll(); }

int CTradeDataTable::ParseBuffer(const char* data, int length, pendrel::CTLLangEncode* codePage) {
  Hd10TableLayout layout;
  const auto result = layout.Read(reinterpret_cast<const unsigned char*>(data), length);
  if (result == Hd10TableLayout::Result::NoData) return -1;
  if (result == Hd10TableLayout::Result::NotTable) return 0;
  pendrel::CTLLangEncode fallback;
  fallback.m_nLanguage = fallback.m_nCodePage = 936;
  pendrel::CTLLangEncode& from = codePage != nullptr ? *codePage : fallback;

  const std::vector<Column>& columns = layout.Columns();
  std::vector<int> positions(columns.size(), -1);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const pendrel::CString caption =
        layout.HasCaptions() && (columns[i].flags & Hd10TableLayout::FLAG_CAPTION) != 0
            ? LocalText(layout.Caption(static_cast<int>(i)), Hd10TableLayout::kCaptionSize, from)
            : pendrel::CString();
    positions[i] = AppendColumn(caption.c_str(), columns[i].id);
    if (positions[i] < 0) continue;
    SetProperties(*_find_col_by_index(positions[i]), columns[i]);
    if (IsDecimal(columns[i]))
      SetOutputFormat(positions[i], static_cast<unsigned short>(Decimals(columns[i])), 0x0F);
  }
  for (int r = 0; r < layout.RowCount(); ++r) {
    const unsigned char* bytes = layout.Row(r);
    const int row = InsertRow(-1, nullptr, RowId(layout, bytes));
    if (row < 0) continue;
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (positions[i] >= 0)
        SaveCell(*this, row, positions[i], layout, columns[i], bytes + columns[i].fieldOffset, from);
  }
  return GetRowCount();
}

void CTradeDataTable::CopyFrom(const CTradeDataTable& other) {
  if (&other == this) return;
  m_extra.RemoveAll();
  Release();
  CloneFrom(other);
  m_extra.Clone(other.m_extra);
}

void CTradeDataTable::ClearData() {
  m_extra.RemoveAll();
  Release();
}

void CTradeDataTable::ClearAllExtraData() { m_extra.RemoveAll(); }
