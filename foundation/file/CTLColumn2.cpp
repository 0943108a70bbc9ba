#include "file/CTLColumn2.h"

#include "mem/TLAllocator.h"

namespace pendrel {

void* CTLColumn2::operator new(std::size_t size) { return tlallocator<char>().allocate(size); }

void CTLColumn2::operator delete(void* column) { TL_Deallocate(column, 0); }

CTLColumn2::CTLColumn2(int index, const char* caption, unsigned int id)
    : m_nIndex(index), m_strCaption(caption), m_nId(id) {}

const CTLValue& CTLColumn2::GetProperty(const char* name) const {
  return TL_FindProperty(m_properties, name);
}

void CTLColumn2::SetOutputFormat(unsigned short format, unsigned short mask) {
  m_nFormat = format;
  m_nMask = mask;
}

void CTLColumn2::FormatValue(CTLValue& value) const { value.SetOutputFormat(m_nFormat, m_nMask); }

}  // namespace pendrel
