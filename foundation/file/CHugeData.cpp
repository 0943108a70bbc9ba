#include "file/CHugeData.h"

#include <algorithm>

#include "debug/TLDebug.h"

namespace pendrel {

TL_IMPLEMENT_SERIAL(CHugeData, CTLObject)

CHugeData::CHugeData(unsigned char type, const void* data, int length)
    : m_nType(type), m_nLength(length), m_pData(data) {}

void CHugeData::Serialize(CTLArchive& archive) {
  if (archive.IsLoading())
    Load(archive);
  else
    Store(archive);
}

void CHugeData::Store(CTLArchive& archive) const {
  archive.WriteData(reinterpret_cast<const char*>(&m_nType), 1);
  archive.WriteData(&m_nLength, 1);
  const char* block = static_cast<const char*>(m_pData);
  for (int done = 0; done < m_nLength;) {
    const int chunk = std::min(kChunk, m_nLength - done);
    archive.WriteRawData(m_nType, block + done, chunk);
    done += chunk;
  }
}

void CHugeData::Load(CTLArchive& archive) {
  if (archive.ReadData(reinterpret_cast<char*>(&m_nType), 1) != 0) return;
  if (archive.ReadData(&m_nLength, 1) != 0) return;
  m_funcRead(m_nType, nullptr, m_nLength);
  TLTrace("Read Raw Total Length = %d \r\n", m_nLength);
  const TLRawDataReader reader(this, &CHugeData::funcRead);
  for (int remaining = m_nLength; remaining > 0; remaining -= kChunk)
    if (archive.ReadRawData(reader) != 0) return;
}

void CHugeData::funcRead(unsigned char type, const void* data, int length) {
  TLTrace("Read Raw Length = %d \r\n", length);
  if (data != nullptr) m_funcRead(type, data, length);
}

CTLArchive& operator>>(CTLArchive& archive, CHugeData*& data) {
  CTLObject* object = data;
  archive.ReadObject(object, CHugeData::GetThisClass());
  data = static_cast<CHugeData*>(object);
  return archive;
}

}  // namespace pendrel
