#include "file/CTLRow2.h"

#include <new>

#include "file/CTLTable2.h"

namespace pendrel {

CTLRow2::CTLRow2(int index, const char* caption, unsigned long long id)
    : m_strCaption(caption), m_nId(id), m_nIndex(index) {}

namespace {

void DeleteProperties(TLPropertyMap* properties) {
  if (properties == nullptr) return;
  properties->~TLPropertyMap();
  TL_Deallocate(properties, 0);
}

}  // namespace

CTLRow2::~CTLRow2() { DeleteProperties(m_properties); }

TLPropertyMap& CTLRow2::Properties() {
  if (m_properties == nullptr) {
    void* block = TL_Allocate(sizeof(TLPropertyMap));
    if (block == nullptr) throw std::bad_alloc();
    m_properties = new (block) TLPropertyMap;
  }
  return *m_properties;
}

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

void CTLRow2::Truncate(int count) {
  if (count >= 0 && count < GetCount()) m_values.erase(m_values.begin() + count, m_values.end());
}

int CTLRow2::AppendValue(const CTLValue& value) {
  m_values.push_back(value);
  return GetCount();
}

CString CTLRow2::GetString(int position) const { return GetValue(position).GetString(); }

const CTLValue& CTLRow2::GetProperty(const char* name) const {
  if (m_properties == nullptr) return CTLTable2::m_nullValue;
  return TL_FindProperty(*m_properties, name);
}

void CTLRow2::CloneOtherProp(const CTLRow2* other) {
  if (other == nullptr) return;
  m_strCaption = other->m_strCaption;
  m_nId = other->m_nId;
  m_nIndex = other->m_nIndex;
  if (other == this) return;
  if (other->m_properties == nullptr) {
    DeleteProperties(m_properties);
    m_properties = nullptr;
  } else {
    Properties() = *other->m_properties;
  }
}

}  // namespace pendrel
