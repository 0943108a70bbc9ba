#pragma once
// CTLTable2: the table of typed values in which the trade library hands over every result table.
//
// Columns are kept in creation order (a column's creation index addresses its cell in every
// row) and shown in a display order of creation indexes; most operations take a display
// position. Deleting a column only hides it: its record and its cells stay. Rows are owned
// pointers, so inserting, deleting, moving and sorting rows moves pointers only; a row's index
// is its position. Captions (case-sensitive, empty = none) and ids (TL_NO_COLUMN_ID,
// TL_NO_ROW_ID = none) are found through hash maps; the flags choose which must be unique.
// Failures are result codes (TL_TABLE_*), null pointers or a reference to m_nullValue; a
// rejected row or column leaves the table as it was.
// Thread safety: none; the table belongs to one thread at a time or to its owner's lock.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "file/CTLColumn2.h"
#include "file/CTLRow2.h"
#include "file/CTLValue.h"
#include "file/TLRowIdMap.h"
#include "mem/TLAllocator.h"
#include "util/CMap.h"
#include "util/FastDelegate.h"
#include "util/mfcport/CString.h"

namespace pendrel {

// Result codes.
inline constexpr int TL_TABLE_OK = 0;
inline constexpr int TL_TABLE_MOVE_REFUSED = -1;
inline constexpr int TL_TABLE_DUPLICATE_COLUMN = -2;
inline constexpr int TL_TABLE_NO_COLUMN = -3;
inline constexpr int TL_TABLE_DUPLICATE_ROW = -4;
inline constexpr int TL_TABLE_NO_ROW = -5;

// Uniqueness flags.
inline constexpr int TL_TABLE_UNIQUE_COLUMN_CAPTION = 1;
inline constexpr int TL_TABLE_UNIQUE_COLUMN_ID = 2;
inline constexpr int TL_TABLE_UNIQUE_ROW_CAPTION = 4;
inline constexpr int TL_TABLE_UNIQUE_ROW_ID = 8;

// A visit of cells: a negative result stops the visit.
using TLValueVisitor = fastdelegate::FastDelegate1<CTLValue&, int>;

class CTLTable2 {
 public:
  // What every read that finds no cell or property returns.
  static CTLValue m_nullValue;

  static void* operator new(std::size_t size);
  static void operator delete(void* table);

  CTLTable2() = default;
  ~CTLTable2();
  CTLTable2(const CTLTable2&) = delete;
  CTLTable2& operator=(const CTLTable2&) = delete;

  // The uniqueness flags (TL_TABLE_UNIQUE_*); only the owner changes them.
  int GetFlags() const { return m_nFlags; }
  void SetFlags(int flags) { m_nFlags = flags; }

  // Deletes every row and column; the flags stay.
  void Release();
  // A deep copy of source: its visible columns in its display order (as new columns with
  // default properties and format), its rows with their captions, ids and properties.
  void CloneFrom(const CTLTable2& source);
  // Sorts the rows by the column at display position (sortType 0 ascending, else descending),
  // stably; -3 for a bad position.
  int Sort(int column, int sortType);

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  // Makes room for count rows at once, so that filling a large table moves nothing.
  void ReserveRows(int count);
  // Undoes a fill that failed half way: deletes the rows from position rowCount on and the
  // columns created after the first columnCount (records, display entries, caption and id
  // keys; a key a dropped column had taken over from an older one stays unmapped). Allocates
  // nothing.
  void TruncateTo(int rowCount, int columnCount);
  // The new row's position, or -4. A position below 0 or from the row count on appends.
  int InsertRow(int position, const char* caption, unsigned long long id);
  int DeleteRow(int position);
  // The row ends at to when it moves up and at to - 1 when it moves down; -1 when from equals
  // to or either is outside the rows.
  int MoveRow(int from, int to);
  void DeleteAllRows();
  CTLRow2* GetRow(int position) { return _find_row_by_index(position); }
  const CTLRow2* GetRow(int position) const;
  CTLRow2* _find_row_by_index(int position) const;
  CTLRow2* _find_row_by_cap(const char* caption) const;
  CTLRow2* _find_row_by_id(unsigned long long id) const;
  int GetRowIndexByCaption(const char* caption) const;
  int GetRowIndexById(unsigned long long id) const;
  const CTLValue& GetRowProperty(int row, const char* name) const;

  // The number of visible columns (display positions).
  int GetColumnCount() const { return static_cast<int>(m_display.size()); }
  // The number of columns created, hidden ones included.
  int GetCreatedColumnCount() const { return static_cast<int>(m_columns.size()); }
  // Makes room for count more columns at once, so that adding them moves no column record.
  void ReserveColumns(int count);
  // The new column's display position, or -2.
  int AppendColumn(const char* caption, unsigned int id);
  // The display position used (a position beyond the count appends), -2, or -3 for a negative
  // position.
  int InsertColumn(int position, const char* caption, unsigned int id);
  // Hides the column: its record and cells stay, its caption and id are forgotten.
  int DeleteColumn(int position);
  // Moves a display entry like MoveRow; from equal to to changes nothing and answers 0.
  int MoveColumn(int from, int to);
  // Column records move when a column is created: use the pointer at once.
  CTLColumn2* _find_col_by_index(int position) const;
  CTLColumn2* _find_col_by_cap(const char* caption) const;
  CTLColumn2* _find_col_by_id(unsigned int id) const;
  const char* GetColumnCaption(int position) const;
  // TL_NO_COLUMN_ID when out of range.
  unsigned int GetColumnId(int position) const;
  // The creation index (not the display position), or -3.
  int GetColumnIndexByCaption(const char* caption) const;
  int GetColumnIndexById(unsigned int id) const;
  const CTLValue& GetColumnProperty(int column, const char* name) const;
  const CTLValue& GetColumnProperty(const char* caption, const char* name) const;
  // Stores format and mask on the column and applies them to its cell in every existing row.
  void SetOutputFormat(int column, unsigned short format, unsigned short mask);
  void SetOutputFormat(const char* caption, unsigned short format, unsigned short mask);
  void _set_format_col(CTLColumn2* column, unsigned short format, unsigned short mask);

  // Reads only; cells change through SetValue, so m_nullValue is never written.
  const CTLValue& GetValue(int row, int column) const;
  const CTLValue& GetValue(int row, const char* caption) const;
  // Assigns value (any type CTLValue takes) to the cell and gives it the column's format;
  // -5 for a bad row, -3 for a bad column.
  template <class T>
  int SetValue(int row, int column, const T& value) {
    CTLRow2* target = _find_row_by_index(row);
    if (target == nullptr) return TL_TABLE_NO_ROW;
    const CTLColumn2* col = _find_col_by_index(column);
    if (col == nullptr) return TL_TABLE_NO_COLUMN;
    CTLValue& cell = target->GetValue(col->GetIndex());
    cell = value;
    col->FormatValue(cell);
    return TL_TABLE_OK;
  }

  // Calls visit on the column's cell of every row, in row order (-3 for a bad column), or on
  // the row's cells in display order (-5 for a bad row), until a call answers negative; returns
  // the last answer, 0 when nothing was visited.
  int VisitColumn(int column, TLValueVisitor visit);
  int VisitRow(int row, TLValueVisitor visit);

 private:
  using Rows = std::vector<CTLRow2*, tlallocator<CTLRow2*>>;
  using Columns = std::vector<CTLColumn2, tlallocator<CTLColumn2>>;
  using DisplayOrder = std::vector<int, tlallocator<int>>;
  using CaptionToIndex = CMap<CString, const char*, int, int>;
  using IdToIndex = std::unordered_map<unsigned int, int, std::hash<unsigned int>,
                                       std::equal_to<unsigned int>,
                                       tlallocator<std::pair<const unsigned int, int>>>;
  using CaptionToRow = CMap<CString, const char*, CTLRow2*, CTLRow2*>;

  static bool _has_caption(const char* caption) { return caption != nullptr && *caption != '\0'; }
  // The new creation index, or -2; the column is not yet displayed and rows have no cell.
  int _insert_col(const char* caption, unsigned int id);
  // Whether the row's caption / id may be entered under the flags (true when it has none).
  bool _can_map_row_cap(const CTLRow2* row) const;
  bool _can_map_row_id(const CTLRow2* row) const;
  void _set_row_cap(CTLRow2* row);
  void _set_row_id(CTLRow2* row);
  void _delete_row(int position);
  // Renumbers the rows from <= position < to (to -1: the end).
  void _offset_row_pos(int from, int to);
  // The row's caption and id keys leave the maps, whichever row they point to.
  void _unmap_row(const CTLRow2* row);
  // The creation index at a display position, or -1.
  int _creation_index(int position) const;
  // Appends a copy of each of source's rows, its cells taken from the source creation indexes.
  void _clone_rows(const CTLTable2& source, const DisplayOrder& sourceColumns);

  Rows m_rows;
  Columns m_columns;
  DisplayOrder m_display;
  CaptionToIndex m_mapColCaption;
  IdToIndex m_mapColId;
  CaptionToRow m_mapRowCaption;
  TLRowIdMap m_mapRowId;
  int m_nFlags = 0;
};

}  // namespace pendrel
