#pragma once
// A large binary block as one archive object, registered as "CHugeData": a type-code item, a
// length item and the block in raw items of at most 65520 bytes. Loading hands the block to a
// reader: one null-data call with the total length, then pieces of at most 4096 bytes.

#include "file/CTLArchive.h"

namespace pendrel {

class CHugeData : public CTLObject {
  TL_DECLARE_DYNCREATE(CHugeData)

 public:
  static constexpr int kChunk = 0xFFF0;

  CHugeData() = default;
  CHugeData(unsigned char type, const void* data, int length);
  explicit CHugeData(TLRawDataReader reader) : m_funcRead(reader) {}

  void Serialize(CTLArchive& archive) override;

  unsigned char m_nType = 0;
  int m_nLength = 0;
  TLRawDataReader m_funcRead;
  const void* m_pData = nullptr;

 private:
  void Store(CTLArchive& archive) const;
  void Load(CTLArchive& archive);
  // Traces every call and passes the ones that carry data to the reader.
  void funcRead(unsigned char type, const void* data, int length);
};

CTLArchive& operator>>(CTLArchive& archive, CHugeData*& data);

}  // namespace pendrel
