#include "file/CTLTable2.h"

#include <algorithm>
#include <memory>

namespace pendrel {

CTLValue CTLTable2::m_nullValue;

void* CTLTable2::operator new(std::size_t size) { return tlallocator<char>().allocate(size); }

void CTLTable2::operator delete(void* table) { TL_Deallocate(table, 0); }

CTLTable2::~CTLTable2() { Release(); }

void CTLTable2::Release() {
  DeleteAllRows();
  m_columns.clear();
  m_mapColCaption.RemoveAll();
  m_mapColId.clear();
  m_display.clear();
}

void CTLTable2::CloneFrom(const CTLTable2& source) {
  if (&source == this) return;
  Release();
  m_nFlags = source.m_nFlags;
  // The source's creation index of each column made here, in display order.
  DisplayOrder copied;
  for (const int index : source.m_display) {
    const CTLColumn2& column = source.m_columns[static_cast<std::size_t>(index)];
    const int made = _insert_col(column.GetCaption(), column.GetId());
    if (made < 0) continue;
    m_display.push_back(made);
    copied.push_back(index);
  }
  _clone_rows(source, copied);
}

void CTLTable2::_clone_rows(const CTLTable2& source, const DisplayOrder& sourceColumns) {
  m_rows.reserve(source.m_rows.size());
  for (std::size_t position = 0; position < source.m_rows.size(); ++position) {
    const CTLRow2* from = source.m_rows[position];
    std::unique_ptr<CTLRow2> row(new CTLRow2(static_cast<int>(position), nullptr, TL_NO_ROW_ID));
    row->CloneOtherProp(from);
    for (const int index : sourceColumns) row->AppendValue(from->GetValue(index));
    m_rows.push_back(row.get());
    CTLRow2* added = row.release();
    // A caption or id the flags refuse stays unmapped; the row stays.
    if (_can_map_row_cap(added)) _set_row_cap(added);
    if (_can_map_row_id(added)) _set_row_id(added);
  }
}

int CTLTable2::InsertRow(int position, const char* caption, unsigned long long id) {
  const int count = GetRowCount();
  if (position < 0 || position >= count) position = count;
  std::unique_ptr<CTLRow2> row(new CTLRow2(position, caption, id));
  if (!_can_map_row_cap(row.get()) || !_can_map_row_id(row.get())) return TL_TABLE_DUPLICATE_ROW;
  row->Init(static_cast<int>(m_columns.size()), m_nullValue);
  m_rows.insert(m_rows.begin() + position, row.get());
  CTLRow2* inserted = row.release();
  _set_row_cap(inserted);
  _set_row_id(inserted);
  if (position < count) _offset_row_pos(position, -1);
  return position;
}

void CTLTable2::ReserveRows(int count) {
  if (count <= GetRowCount()) return;
  m_rows.reserve(static_cast<std::size_t>(count));
  m_mapRowId.Reserve(static_cast<std::size_t>(count));
}

void CTLTable2::TruncateTo(int rowCount, int columnCount) {
  for (int position = GetRowCount() - 1; position >= std::max(rowCount, 0); --position) _delete_row(position);
  if (columnCount < 0 || columnCount >= static_cast<int>(m_columns.size())) return;
  for (auto column = m_columns.begin() + columnCount; column != m_columns.end(); ++column) {
    const int* captioned = m_mapColCaption.LookupRef(column->GetCaption());
    if (captioned != nullptr && *captioned == column->GetIndex()) m_mapColCaption.RemoveKey(column->GetCaption());
    const auto identified = m_mapColId.find(column->GetId());
    if (identified != m_mapColId.end() && identified->second == column->GetIndex()) m_mapColId.erase(identified);
  }
  m_display.erase(std::remove_if(m_display.begin(), m_display.end(),
                                 [columnCount](int index) { return index >= columnCount; }),
                  m_display.end());
  m_columns.erase(m_columns.begin() + columnCount, m_columns.end());
  for (CTLRow2* row : m_rows) row->Truncate(columnCount);
}

int CTLTable2::DeleteRow(int position) {
  if (_find_row_by_index(position) == nullptr) return TL_TABLE_NO_ROW;
  _delete_row(position);
  return TL_TABLE_OK;
}

int CTLTable2::MoveRow(int from, int to) {
  const int count = GetRowCount();
  if (from == to || from < 0 || from >= count || to < 0 || to >= count)
    return TL_TABLE_MOVE_REFUSED;
  // Inserted before the row at to, then taken from its old place.
  const auto at = [this](int position) { return m_rows.begin() + position; };
  if (to < from) {
    std::rotate(at(to), at(from), at(from + 1));
    _offset_row_pos(to, from + 1);
  } else {
    std::rotate(at(from), at(from + 1), at(to));
    _offset_row_pos(from, to);
  }
  return TL_TABLE_OK;
}

void CTLTable2::DeleteAllRows() {
  for (CTLRow2* row : m_rows) delete row;
  m_rows.clear();
  m_mapRowCaption.RemoveAll();
  m_mapRowId.Clear();
}

const CTLRow2* CTLTable2::GetRow(int position) const { return _find_row_by_index(position); }

CTLRow2* CTLTable2::_find_row_by_index(int position) const {
  if (position < 0 || position >= GetRowCount()) return nullptr;
  return m_rows[static_cast<std::size_t>(position)];
}

CTLRow2* CTLTable2::_find_row_by_cap(const char* caption) const {
  if (!_has_caption(caption)) return nullptr;
  CTLRow2* const* row = m_mapRowCaption.LookupRef(caption);
  return row != nullptr ? *row : nullptr;
}

CTLRow2* CTLTable2::_find_row_by_id(unsigned long long id) const {
  return m_mapRowId.Find(id);
}

int CTLTable2::GetRowIndexByCaption(const char* caption) const {
  const CTLRow2* row = _find_row_by_cap(caption);
  return row != nullptr ? row->GetIndex() : TL_TABLE_NO_ROW;
}

int CTLTable2::GetRowIndexById(unsigned long long id) const {
  const CTLRow2* row = _find_row_by_id(id);
  return row != nullptr ? row->GetIndex() : TL_TABLE_NO_ROW;
}

const CTLValue& CTLTable2::GetRowProperty(int row, const char* name) const {
  const CTLRow2* found = _find_row_by_index(row);
  return found != nullptr ? found->GetProperty(name) : m_nullValue;
}

bool CTLTable2::_can_map_row_cap(const CTLRow2* row) const {
  const char* caption = row->GetCaption();
  return !_has_caption(caption) || (m_nFlags & TL_TABLE_UNIQUE_ROW_CAPTION) == 0 ||
         m_mapRowCaption.LookupRef(caption) == nullptr;
}

bool CTLTable2::_can_map_row_id(const CTLRow2* row) const {
  return row->GetId() == TL_NO_ROW_ID || (m_nFlags & TL_TABLE_UNIQUE_ROW_ID) == 0 ||
         m_mapRowId.Find(row->GetId()) == nullptr;
}

void CTLTable2::_set_row_cap(CTLRow2* row) {
  if (_has_caption(row->GetCaption())) m_mapRowCaption.SetAt(row->GetCaption(), row);
}

void CTLTable2::_set_row_id(CTLRow2* row) {
  if (row->GetId() != TL_NO_ROW_ID) m_mapRowId.Set(row->GetId(), row);
}

void CTLTable2::_unmap_row(const CTLRow2* row) {
  if (_has_caption(row->GetCaption())) m_mapRowCaption.RemoveKey(row->GetCaption());
  if (row->GetId() != TL_NO_ROW_ID) m_mapRowId.Erase(row->GetId());
}

void CTLTable2::_delete_row(int position) {
  CTLRow2* row = m_rows[static_cast<std::size_t>(position)];
  _unmap_row(row);
  m_rows.erase(m_rows.begin() + position);
  delete row;
  _offset_row_pos(position, -1);
}

void CTLTable2::_offset_row_pos(int from, int to) {
  const int count = GetRowCount();
  if (to < 0 || to > count) to = count;
  for (int position = std::max(from, 0); position < to; ++position)
    m_rows[static_cast<std::size_t>(position)]->SetIndex(position);
}

}  // namespace pendrel
