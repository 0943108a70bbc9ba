#include "file/CTLRow2.h"

namespace pendrel {

CTLRow2::CTLRow2(int index, const char* caption, unsigned long long id)
    : m_strCaption(caption), m_nId(id), m_nIndex(index) {}

CTLRow2::~CTLRow2() = default;

void CTLRow2::Init(int count, const CTLValue& value) {
  m_values.assign(count > 0 ? static_cast<std::size_t>(count) : 0, value);
}

int CTLRow2::AppendCol() { return AppendValue(CTLValue()); }

int CTLRow2::InsertCol(int position) {
  if (position < 0 || position > GetCount()) position = GetCount();
  m_values.insert(m_values.begin() + position, CTLValue());
  return position;
}

void CTLRow2::DeleteAll() { m_values.clear(); }

int CTLRow2::AppendValue(const CTLValue& value) {
  m_values.push_back(value);
  return GetCount();
}

CString CTLRow2::GetString(int position) const { return GetValue(position).GetString(); }

const CTLValue& CTLRow2::GetProperty(const char* name) const {
  return TL_FindProperty(m_properties, name);
}

void CTLRow2::CloneOtherProp(const CTLRow2* other) {
  if (other == nullptr) return;
  m_strCaption = other->m_strCaption;
  m_nId = other->m_nId;
  m_nIndex = other->m_nIndex;
  if (other != this) m_properties = other->m_properties;
}

}  // namespace pendrel
