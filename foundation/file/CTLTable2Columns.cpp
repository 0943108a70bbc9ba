#include <algorithm>

#include "file/CTLTable2.h"

namespace pendrel {

int CTLTable2::_insert_col(const char* caption, unsigned int id) {
  const int index = static_cast<int>(m_columns.size());
  const bool captioned = _has_caption(caption);
  if (captioned && (m_nFlags & TL_TABLE_UNIQUE_COLUMN_CAPTION) != 0 &&
      m_mapColCaption.LookupRef(caption) != nullptr)
    return TL_TABLE_DUPLICATE_COLUMN;
  if (id != TL_NO_COLUMN_ID && (m_nFlags & TL_TABLE_UNIQUE_COLUMN_ID) != 0 &&
      m_mapColId.count(id) != 0)
    return TL_TABLE_DUPLICATE_COLUMN;
  m_columns.emplace_back(index, caption, id);
  if (captioned) m_mapColCaption.SetAt(caption, index);
  if (id != TL_NO_COLUMN_ID) m_mapColId[id] = index;
  return index;
}

void CTLTable2::ReserveColumns(int count) {
  if (count > 0) m_columns.reserve(m_columns.size() + static_cast<std::size_t>(count));
}

int CTLTable2::AppendColumn(const char* caption, unsigned int id) {
  const int index = _insert_col(caption, id);
  if (index < 0) return index;
  m_display.push_back(index);
  for (CTLRow2* row : m_rows) row->AppendCol();
  return GetColumnCount() - 1;
}

int CTLTable2::InsertColumn(int position, const char* caption, unsigned int id) {
  if (position < 0) return TL_TABLE_NO_COLUMN;
  const int index = _insert_col(caption, id);
  if (index < 0) return index;
  position = std::min(position, GetColumnCount());
  m_display.insert(m_display.begin() + position, index);
  // Every row holds index values, so this appends.
  for (CTLRow2* row : m_rows) row->InsertCol(index);
  return position;
}

int CTLTable2::DeleteColumn(int position) {
  const CTLColumn2* column = _find_col_by_index(position);
  if (column == nullptr) return TL_TABLE_NO_COLUMN;
  if (!column->GetCaption().IsEmpty()) m_mapColCaption.RemoveKey(column->GetCaption());
  if (column->GetId() != TL_NO_COLUMN_ID) m_mapColId.erase(column->GetId());
  m_display.erase(m_display.begin() + position);
  return TL_TABLE_OK;
}

int CTLTable2::MoveColumn(int from, int to) {
  const int count = GetColumnCount();
  if (from < 0 || from >= count || to < 0 || to >= count) return TL_TABLE_MOVE_REFUSED;
  // Inserted before the entry at to, then taken from its old place.
  const auto at = [this](int position) { return m_display.begin() + position; };
  if (to < from)
    std::rotate(at(to), at(from), at(from + 1));
  else if (to > from)
    std::rotate(at(from), at(from + 1), at(to));
  return TL_TABLE_OK;
}

int CTLTable2::_creation_index(int position) const {
  if (position < 0 || position >= GetColumnCount()) return -1;
  return m_display[static_cast<std::size_t>(position)];
}

CTLColumn2* CTLTable2::_find_col_by_index(int position) const {
  const int index = _creation_index(position);
  if (index < 0) return nullptr;
  return const_cast<CTLColumn2*>(&m_columns[static_cast<std::size_t>(index)]);
}

CTLColumn2* CTLTable2::_find_col_by_cap(const char* caption) const {
  const int index = GetColumnIndexByCaption(caption);
  if (index < 0) return nullptr;
  return const_cast<CTLColumn2*>(&m_columns[static_cast<std::size_t>(index)]);
}

CTLColumn2* CTLTable2::_find_col_by_id(unsigned int id) const {
  const int index = GetColumnIndexById(id);
  if (index < 0) return nullptr;
  return const_cast<CTLColumn2*>(&m_columns[static_cast<std::size_t>(index)]);
}

const char* CTLTable2::GetColumnCaption(int position) const {
  const CTLColumn2* column = _find_col_by_index(position);
  return column != nullptr ? static_cast<const char*>(column->GetCaption()) : nullptr;
}

unsigned int CTLTable2::GetColumnId(int position) const {
  const CTLColumn2* column = _find_col_by_index(position);
  return column != nullptr ? column->GetId() : TL_NO_COLUMN_ID;
}

int CTLTable2::GetColumnIndexByCaption(const char* caption) const {
  if (!_has_caption(caption)) return TL_TABLE_NO_COLUMN;
  const int* index = m_mapColCaption.LookupRef(caption);
  return index != nullptr ? *index : TL_TABLE_NO_COLUMN;
}

int CTLTable2::GetColumnIndexById(unsigned int id) const {
  const auto found = m_mapColId.find(id);
  return found != m_mapColId.end() ? found->second : TL_TABLE_NO_COLUMN;
}

const CTLValue& CTLTable2::GetColumnProperty(int column, const char* name) const {
  const CTLColumn2* found = _find_col_by_index(column);
  return found != nullptr ? found->GetProperty(name) : m_nullValue;
}

const CTLValue& CTLTable2::GetColumnProperty(const char* caption, const char* name) const {
  const CTLColumn2* found = _find_col_by_cap(caption);
  return found != nullptr ? found->GetProperty(name) : m_nullValue;
}

void CTLTable2::SetOutputFormat(int column, unsigned short format, unsigned short mask) {
  _set_format_col(_find_col_by_index(column), format, mask);
}

void CTLTable2::SetOutputFormat(const char* caption, unsigned short format, unsigned short mask) {
  _set_format_col(_find_col_by_cap(caption), format, mask);
}

void CTLTable2::_set_format_col(CTLColumn2* column, unsigned short format, unsigned short mask) {
  if (column == nullptr) return;
  column->SetOutputFormat(format, mask);
  for (CTLRow2* row : m_rows) column->FormatValue(row->GetValue(column->GetIndex()));
}

const CTLValue& CTLTable2::GetValue(int row, int column) const {
  const CTLRow2* found = _find_row_by_index(row);
  const int index = _creation_index(column);
  return found != nullptr && index >= 0 ? found->GetValue(index) : m_nullValue;
}

const CTLValue& CTLTable2::GetValue(int row, const char* caption) const {
  const CTLRow2* found = _find_row_by_index(row);
  const int index = GetColumnIndexByCaption(caption);
  return found != nullptr && index >= 0 ? found->GetValue(index) : m_nullValue;
}

int CTLTable2::VisitColumn(int column, TLValueVisitor visit) {
  const int index = _creation_index(column);
  if (index < 0) return TL_TABLE_NO_COLUMN;
  int result = 0;
  // Bounds read again each time: the visitor may change the table.
  for (int row = 0; row < GetRowCount() && result >= 0; ++row) {
    CTLRow2* target = m_rows[static_cast<std::size_t>(row)];
    if (index >= target->GetCount()) break;
    result = visit(target->GetValue(index));
  }
  return result;
}

int CTLTable2::VisitRow(int row, TLValueVisitor visit) {
  if (_find_row_by_index(row) == nullptr) return TL_TABLE_NO_ROW;
  int result = 0;
  for (int column = 0; column < GetColumnCount() && result >= 0; ++column) {
    CTLRow2* target = _find_row_by_index(row);
    const int index = _creation_index(column);
    if (target == nullptr || index >= target->GetCount()) break;
    result = visit(target->GetValue(index));
  }
  return result;
}

}  // namespace pendrel
