#include "file/CArcObjectBegin.h"
#include "file/CHugeData.h"
#include "file/CTLArchive.h"
#include "file/TLArchiveCodes.h"

namespace pendrel {

namespace {

// The class an object frame loads as: the stored one when any class will do or it derives from
// the expected one, the expected one when it derives from the stored one; null otherwise.
const TLRuntimeClass* ClassToLoad(const TLRuntimeClass* stored, const TLRuntimeClass* expected) {
  if (stored == nullptr) return nullptr;
  if (expected == nullptr || expected == stored) return stored;
  if (expected->IsDerivedFrom(stored)) return expected;
  if (stored->IsDerivedFrom(expected)) return stored;
  return nullptr;
}

}  // namespace

int CTLArchive::WriteObject(CTLObject* object, const TLRuntimeClass* runtimeClass) {
  if (IsLoading()) return TLARC_WRITE_ON_LOAD;
  if (m_bHeadless) return TLARC_NO_ROOM_HEAD;
  if (runtimeClass == nullptr) return TLARC_NO_CLASS;
  CArcObjectBegin frame;
  if (!frame.Build(runtimeClass->m_lpszClassName, object == nullptr)) return TLARC_BAD_CLASS_NAME;
  char* begin = _write_buffer(CArcObjectBegin::kSize);
  if (begin == nullptr) return TLARC_NO_ROOM_BEGIN;
  frame.WriteBegin(begin);
  if (object != nullptr) runtimeClass->Serialize(object, *this);
  char* end = _write_buffer(CArcObjectBegin::kEndSize);
  if (end == nullptr) return TLARC_NO_ROOM_END;
  frame.WriteEnd(end);
  return 0;
}

int CTLArchive::WriteObject(CTLObject* object) {
  return WriteObject(object,
                     object != nullptr ? object->GetRuntimeClass() : CTLObject::GetThisClass());
}

int CTLArchive::ReadObject(CTLObject*& object, const TLRuntimeClass* expected) {
  CArcObjectBegin frame;
  if (const int rc = _read_object_begin(frame)) return rc;
  const TLRuntimeClass* used = ClassToLoad(TLRuntimeClass::FromName(frame.ClassName()), expected);
  if (used != nullptr && !frame.IsNullObject()) {
    if (object == nullptr) object = used->CreateObject();
    if (object != nullptr) {
      const unsigned short outer = m_nCurObjectCrc;
      m_nCurObjectCrc = frame.m_nCrc;
      used->Serialize(object, *this);
      m_nCurObjectCrc = outer;
    }
  }
  return _skip_to_object_end(frame.m_nCrc);
}

int CTLArchive::ReadObject(CTLObject*& object) {
  return ReadObject(object, object != nullptr ? object->GetRuntimeClass() : nullptr);
}

int CTLArchive::_read_object_begin(CArcObjectBegin& frame) {
  if (IsStoring()) return TLARC_READ_ON_STORE;
  if (!Fill(CArcObjectBegin::kSize)) return TLARC_NO_OBJECT;
  if (!frame.Parse(m_pPos)) return TLARC_NOT_OBJECT;
  if (!frame.CrcMatches()) {
    ++m_pPos;
    return TLARC_BAD_CRC;
  }
  m_pPos += CArcObjectBegin::kSize;
  return 0;
}

int CTLArchive::_skip_to_object_end(unsigned short crc) {
  while (Fill(CArcObjectBegin::kEndSize)) {
    unsigned short found = 0;
    if (CArcObjectBegin::IsEndFrame(m_pPos, found) && found == crc) {
      m_pPos += CArcObjectBegin::kEndSize;
      return 0;
    }
    if (m_pPos[0] == '{' && m_pPos[1] == '{') return TLARC_NO_OBJECT_END;
    ++m_pPos;
  }
  MoveToEnd();
  return TLARC_NO_OBJECT_END;
}

int CTLArchive::WriteHugeData(unsigned char type, const void* data, int length) {
  CHugeData huge(type, data, length);
  return WriteObject(&huge, CHugeData::GetThisClass());
}

int CTLArchive::ReadHugeData(TLRawDataReader reader) {
  CHugeData huge(reader);
  CTLObject* object = &huge;
  return ReadObject(object, CHugeData::GetThisClass());
}

}  // namespace pendrel
