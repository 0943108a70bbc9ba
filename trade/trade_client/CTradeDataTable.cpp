/*
 * Turns a decoded "hd1.0" table into this table's columns and typed cells. ParseBuffer reads the
 * layout, refuses tables whose rows would cost too much memory for their size, then calls Fill
 * under a bad_alloc guard that truncates back to the old row and column counts. Fill first appends
 * every column that is not superseded and sets its properties, then resolves the column records
 * once and appends the rows, hashing each row to its id and storing each field as an integer,
 * double, memo or converted text. The extra key-value pairs are kept separately and are cleared or
 * cloned together with the table.
 */
#include "trade_client/CTradeDataTable.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "trade_client/Hd10TableLayout.h"
#include "util/CTLLangEncode.h"
#include "util/TLCityHash.h"
#include "util/TLLocalization.h"

namespace {

using Column = Hd10TableLayout::Column;

// What a row costs beyond its bytes: its record, the frame of its cells' block, its place in
// the table and its id's entry; and each of its cells.
constexpr long long kRowCost = 128;
// Each cell is charged the size of the value object it occupies.
constexpr long long kCellCost = sizeof(pendrel::CTLValue);
// Rows may cost this many times the table's bytes, and this much more whatever their bytes: two
// hundred thousand rows of a few narrow columns, more than any broker's reply holds.
constexpr long long kCostFactor = 4;
// 32 MiB: a 1 MiB reply may therefore cost up to 4 MiB plus 32 MiB of rows.
constexpr long long kCostAllowance = 32 << 20;

// Narrow rows cost far more than their bytes: a one-byte row still takes a record and a cell.
bool Affordable(const Hd10TableLayout& layout, int length, int columnsBefore) {
  // Each new row also gets cells for columns the table already had, hence columnsBefore; long long
  // keeps the row-times-cost product from overflowing.
  const long long cells = static_cast<long long>(columnsBefore) + layout.ReadColumnCount();
  const long long cost = layout.RowCount() * (kRowCost + cells * kCellCost);
  return cost <= kCostFactor * length + kCostAllowance;
}

bool IsTrimmed(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool IsAscii(const char* text, int length) {
  for (int i = 0; i < length; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

// A fixed text field up to its first NUL, converted to the local code page (plain ASCII needs
// no conversion), white space trimmed. Points into the field or into converted.
const char* LocalText(const unsigned char* field, int size, pendrel::CTLLangEncode& codePage,
                      pendrel::tlstring& converted, int& length) {
  const char* text = reinterpret_cast<const char*>(field);
  // strnlen stops at the field size when the field has no NUL.
  length = static_cast<int>(strnlen(text, static_cast<std::size_t>(size)));
  // The converted text lives in converted, so the pointer holds only until converted is written
  // again.
  if (!IsAscii(text, length)) text = pendrel::TL_L10N_InputString(text, length, converted, codePage, 1);
  int begin = 0;
  while (begin < length && IsTrimmed(text[begin])) ++begin;
  while (length > begin && IsTrimmed(text[length - 1])) --length;
  // Trims both ends, e.g. "  ab " of length 5: begin 2, trailing space dropped to 4, minus 2 gives
  // "ab" of length 2.
  length -= begin;
  return text + begin;
}

// Only type 0x1000 is stored under a different number; every other type is stored as read.
unsigned short StoredType(unsigned short type) { return type == 0x1000 ? 0x2000 : type; }
bool IsDecimal(const Column& column) { return column.type == 0x5000; }
// Only decimal columns carry decimals, in the low four bits of sizeByte.
int Decimals(const Column& column) { return IsDecimal(column) ? column.sizeByte & 0xF : 0; }

int Width(const Column& column) {
  const int decimals = Decimals(column);
  // High nibble plus decimals plus one when there are any: a decimal sizeByte 0x52 gives 5+2+1 =
  // 8, a non-decimal one gives 5.
  return (column.sizeByte >> 4) + decimals + (decimals > 0 ? 1 : 0);
}

int Align(unsigned char flags) {
  // FLAG_ALIGN2 wins when both alignment flags are set.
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
  // Flag values add up as 1 and 2, and the property is written only when at least one is set.
  if (options != 0) target.SetProperty(TDT_COL_OPS, options);
}

// Over the key columns' fields in turn when there are any, else over the whole row.
unsigned long long RowId(const Hd10TableLayout& layout, const unsigned char* row) {
  unsigned long hash = 0;
  bool keyed = false;
  for (const Column& column : layout.Columns()) {
    if ((column.flags & Hd10TableLayout::FLAG_KEY) == 0) continue;
    // Each key field is hashed with the previous hash as seed, so rows with equal key fields get
    // equal ids whatever their other fields hold.
    hash = pendrel::TL_CityHash64WithSeed(reinterpret_cast<const char*>(row + column.fieldOffset),
                                          static_cast<unsigned long>(column.fieldSize), hash);
    keyed = true;
  }
  if (keyed) return hash;
  // With no key column the whole row, RowSize bytes, is hashed with seed 0.
  return pendrel::TL_CityHash64WithSeed(reinterpret_cast<const char*>(row),
                                        static_cast<unsigned long>(layout.RowSize()), 0);
}

void SaveCell(pendrel::CTLValue& cell, const Hd10TableLayout& layout, const Column& column,
              const unsigned char* field, pendrel::CTLLangEncode& codePage, pendrel::tlstring& converted) {
  switch (column.type) {
    case 0x3000:
    case 0x4000:
      // Types 0x3000 and 0x4000 are read as little-endian 32-bit integers.
      cell.SetLong(static_cast<int>(Hd10TableLayout::Little<std::int32_t>(field)));
      break;
    case 0x5000:
      cell.SetDouble(Hd10TableLayout::Little<double>(field));
      break;
    case 0x6000: {
      std::uint32_t length = 0;
      // The layout resolves the field to the memo bytes and their length.
      const unsigned char* memo = layout.Memo(field, length);
      cell.SetMemo(const_cast<unsigned char*>(memo), length);
      break;
    }
    default: {
      int length = 0;
      // Every other type is treated as a fixed text field of the column's size.
      const char* text = LocalText(field, column.fieldSize, codePage, converted, length);
      cell.SetString(text, static_cast<unsigned long>(length));
    }
  }
}

}  // namespace

CTradeDataTable::~CTradeDataTable() { m_extra.RemoveAll(); }

// The return value counts all rows, those from earlier calls included.
int CTradeDataTable::ParseBuffer(const char* data, int length, pendrel::CTLLangEncode* codePage) {
  Hd10TableLayout layout;
  switch (layout.Read(reinterpret_cast<const unsigned char*>(data), length)) {
    case Hd10TableLayout::Result::NoData:
      return -1;
    case Hd10TableLayout::Result::NotTable:
      return 0;
    case Hd10TableLayout::Result::Refused:
      return TABLE_REFUSED;
    case Hd10TableLayout::Result::Table:
      break;
  }
  // Snapshot of the sizes for rolling back a partly filled table.
  const int rowsBefore = GetRowCount();
  const int columnsBefore = GetCreatedColumnCount();
  // Checked before anything is appended, so a refused table adds nothing.
  if (!Affordable(layout, length, columnsBefore)) return TABLE_REFUSED;
  pendrel::CTLLangEncode fallback;
  // Used only when the caller passes no code page.
  fallback.m_nLanguage = fallback.m_nCodePage = 936;
  try {
    Fill(layout, codePage != nullptr ? *codePage : fallback);
  } catch (const std::bad_alloc&) {
    TruncateTo(rowsBefore, columnsBefore);
    return TABLE_REFUSED;
  }
  return GetRowCount();
}

// Columns are all appended before any row, so every row gets a cell in each new column.
void CTradeDataTable::Fill(const Hd10TableLayout& layout, pendrel::CTLLangEncode& codePage) {
  const std::vector<Column>& columns = layout.Columns();
  pendrel::tlstring converted;
  std::vector<int> positions(columns.size(), -1);
  ReserveColumns(layout.ReadColumnCount());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Superseded columns keep position -1 and get no cells, leaving only the last column of an id.
    if (columns[i].superseded) continue;
    int captionLength = 0;
    // Captions are read only when the layout has them and the column's flag asks for one;
    // otherwise the caption is empty.
    const char* caption =
        layout.HasCaptions() && (columns[i].flags & Hd10TableLayout::FLAG_CAPTION) != 0
            ? LocalText(layout.Caption(static_cast<int>(i)), Hd10TableLayout::kCaptionSize, codePage, converted,
                        captionLength)
            : "";
    // The caption is copied at once, before converted can be overwritten by the next field.
    const int position = AppendColumn(pendrel::CString(caption, captionLength).c_str(), columns[i].id);
    positions[i] = position;
    // A column the table refuses is skipped here and its fields are dropped from every row.
    if (position < 0) continue;
    SetProperties(*_find_col_by_index(position), columns[i]);
    if (IsDecimal(columns[i])) SetOutputFormat(position, static_cast<unsigned short>(Decimals(columns[i])), 0x0F);
  }
  // Column records stay where they are from here on: no column is created while rows fill.
  std::vector<const pendrel::CTLColumn2*> targets(columns.size(), nullptr);
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (positions[i] >= 0) targets[i] = _find_col_by_index(positions[i]);
  // Reserved for the existing rows plus the new ones, so appending does not regrow the table.
  ReserveRows(GetRowCount() + layout.RowCount());
  for (int r = 0; r < layout.RowCount(); ++r) {
    const unsigned char* bytes = layout.Row(r);
    // -1 appends at the end; a row that cannot be inserted is skipped with its fields.
    pendrel::CTLRow2* row = GetRow(InsertRow(-1, nullptr, RowId(layout, bytes)));
    if (row == nullptr) continue;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (targets[i] == nullptr) continue;
      pendrel::CTLValue& cell = row->GetValue(targets[i]->GetIndex());
      SaveCell(cell, layout, columns[i], bytes + columns[i].fieldOffset, codePage, converted);
      // Each cell is formatted by its own column right after being stored.
      targets[i]->FormatValue(cell);
    }
  }
}

void CTradeDataTable::CopyFrom(const CTradeDataTable& other) {
  // Without this check Release would empty the source before it is cloned.
  if (&other == this) return;
  m_extra.RemoveAll();
  Release();
  CloneFrom(other);
  m_extra.Clone(other.m_extra);
}

void CTradeDataTable::ClearData() {
  // The extra pairs go first, then the rows and columns Release drops.
  m_extra.RemoveAll();
  Release();
}

void CTradeDataTable::ClearAllExtraData() { m_extra.RemoveAll(); }
