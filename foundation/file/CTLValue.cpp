#include "file/CTLValue.h"

#include <climits>
#include <cstring>

#include "file/CTLObject.h"
#include "file/TLNullMarkers.h"
#include "file/TLSharedHolder.h"
#include "util/CTLStaticBufferStruct.h"
#include "util/TLStaticBuffer.h"

namespace pendrel {

namespace {

constexpr int kMaxMemoBuild = 0xFFFF;

// A positive length shorter than the number would have the read run past the caller's data.
template <class Number>
bool ReadNumber(const void* data, int length, Number& value) {
  if (length > 0 && static_cast<std::size_t>(length) < sizeof value) return false;
  std::memcpy(&value, data, sizeof value);
  return true;
}

}  // namespace

void _del_tl_object(void* object) { delete static_cast<CTLObject*>(object); }

TLStaticBuffer CTLValue::LongText() const { return Load<TLStaticBuffer>(); }

CTLStaticBufferStruct CTLValue::Memo() const { return Load<CTLStaticBufferStruct>(); }

TLSharedHolder* CTLValue::Holder() const { return Load<TLSharedHolder*>(); }

bool CTLValue::IsSharedKind(unsigned short kind) {
  return kind == TLVT_POINTER || kind == TLVT_OBJECT;
}

bool CTLValue::IsKnownKind(unsigned short kind) {
  switch (kind) {
    case TLVT_NULL:
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
    case TLVT_LONG:
    case TLVT_DOUBLE:
    case TLVT_MEMO:
    case TLVT_LONGLONG:
    case TLVT_POINTER:
    case TLVT_OBJECT:
      return true;
    default:
      return false;
  }
}

CTLValue::CTLValue() { EmptyValue(); }

CTLValue::CTLValue(int value) {
  EmptyValue();
  SetLong(value);
}

CTLValue::CTLValue(const double& value) {
  EmptyValue();
  SetDouble(value);
}

CTLValue::CTLValue(const long long& value) {
  EmptyValue();
  SetLongLong(value);
}

CTLValue::CTLValue(const char* text, unsigned long length) {
  EmptyValue();
  SetString(text, length);
}

CTLValue::CTLValue(const CTLValue& other) {
  EmptyValue();
  CopyFrom(other);
}

CTLValue::~CTLValue() { Release(); }

CTLValue& CTLValue::operator=(const CTLValue& other) {
  if (&other != this) {
    Release();
    CopyFrom(other);
  }
  return *this;
}

void CTLValue::CopyFrom(const CTLValue& other) {
  const unsigned short kind = other.GetKind();
  if (kind == TLVT_NULL) return;
  if (kind == TLVT_STRING) {
    unsigned long length = 0;
    const char* bytes = other.TextBytes(length);
    if (!StoreText(bytes, length)) return;
  } else if (kind == TLVT_MEMO) {
    CTLStaticBufferStruct copy;
    copy.Clone(other.Memo());
    Store(copy);
  } else {
    std::memcpy(m_data, other.m_data, sizeof m_data);
    if (IsSharedKind(kind) && Holder() != nullptr) Holder()->AddRef();
  }
  m_nType = other.m_nType;
}

CTLValue& CTLValue::operator=(int value) {
  SetLong(value);
  return *this;
}

CTLValue& CTLValue::operator=(const double& value) {
  SetDouble(value);
  return *this;
}

CTLValue& CTLValue::operator=(const long long& value) {
  SetLongLong(value);
  return *this;
}

CTLValue& CTLValue::operator=(const char* text) {
  SetString(text, kWholeText);
  return *this;
}

CTLValue& CTLValue::operator=(void* pointer) {
  SetPointer(pointer, nullptr);
  return *this;
}

CTLValue& CTLValue::operator=(CTLObject* object) {
  SetObject(object);
  return *this;
}

void CTLValue::SetLong(int value) {
  Release();
  m_nType = TLVT_LONG;
  Store(value);
}

void CTLValue::SetDouble(const double& value) {
  Release();
  m_nType = TLVT_DOUBLE;
  Store(value);
}

void CTLValue::SetLongLong(const long long& value) {
  Release();
  m_nType = TLVT_LONGLONG;
  Store(value);
}

void CTLValue::SetString(const char* text, unsigned long length) {
  Release();
  if (text == nullptr) return;
  StoreText(text, length == kWholeText ? std::strlen(text) : length);
}

bool CTLValue::StoreText(const char* text, unsigned long length) {
  if (length > TL_MAX_VALUE_TEXT) return false;
  if (length <= kShortTextMax) {
    m_nType = TLVT_SHORT_STRING;
    std::memcpy(m_data, text, length);
    return true;
  }
  TLStaticBuffer buffer;
  char* at = buffer.AllocBuffer(static_cast<unsigned short>(length + 1));
  if (at == nullptr) return false;
  std::memcpy(at, text, length);
  at[length] = 0;
  buffer.m_nLength = static_cast<unsigned short>(length);
  m_nType = TLVT_STRING;
  Store(buffer);
  return true;
}

const char* CTLValue::TextBytes(unsigned long& length) const {
  if (GetKind() == TLVT_SHORT_STRING) {
    const auto* bytes = reinterpret_cast<const char*>(m_data);
    length = strnlen(bytes, kShortTextMax + 1);
    return bytes;
  }
  const TLStaticBuffer buffer = LongText();
  length = buffer.GetLength();
  return buffer.GetString();
}

void CTLValue::SetMemo(void* data, unsigned long length) {
  Release();
  m_nType = TLVT_MEMO;
  if (length == 0) return;
  CTLStaticBufferStruct memo;
  if (memo.SetLength(length) == nullptr) return;
  if (data != nullptr) std::memcpy(memo.GetBuffer(), data, length);
  Store(memo);
}

void CTLValue::ShareHolder(unsigned short type, TLSharedHolder* holder) {
  m_nType = type;
  Store(holder);
}

void CTLValue::SetPointer(const void* pointer, void (*release)(void*)) {
  Release();
  ShareHolder(TLVT_POINTER, TLSharedHolder::Create(const_cast<void*>(pointer), release));
}

void CTLValue::SetObject(CTLObject* object) {
  Release();
  ShareHolder(TLVT_OBJECT, TLSharedHolder::Create(object, _del_tl_object));
}

int CTLValue::BuildValue(unsigned short type, const void* data, int length) {
  Release();
  const unsigned short kind = type & TLVT_KIND_MASK;
  if (!IsKnownKind(kind)) return 0;
  // No data leaves a zero value of the asked kind.
  m_nType = kind;
  if (data == nullptr || length == 0) return 0;
  const auto* bytes = static_cast<const char*>(data);
  switch (kind) {
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
      m_nType = TLVT_NULL;
      if (length < -1) return 0;
      return StoreText(bytes, length == -1 ? std::strlen(bytes) : static_cast<unsigned long>(length))
                 ? 1
                 : 0;
    case TLVT_LONG: {
      int value = 0;
      if (!ReadNumber(data, length, value) || value == TL_NULL_LONG) break;
      Store(value);
      return 1;
    }
    case TLVT_DOUBLE: {
      double value = 0;
      if (!ReadNumber(data, length, value) || TL_IsNegativeZero(value)) break;
      Store(value);
      return 1;
    }
    case TLVT_LONGLONG: {
      long long value = 0;
      if (!ReadNumber(data, length, value)) break;
      Store(value);
      return 1;
    }
    case TLVT_MEMO:
      // The 16-bit length of the raw form: a longer or negative one would be cut or overrun.
      if (length < 0 || length > kMaxMemoBuild) break;
      SetMemo(const_cast<char*>(bytes), static_cast<unsigned long>(length));
      return 1;
    case TLVT_POINTER:
      SetPointer(data, nullptr);
      return 1;
    case TLVT_OBJECT:
      SetObject(static_cast<CTLObject*>(const_cast<void*>(data)));
      return 1;
    default:
      break;
  }
  Release();
  return 0;
}

void CTLValue::Release() {
  switch (GetKind()) {
    case TLVT_STRING: {
      TLStaticBuffer buffer = LongText();
      buffer.Release();
      break;
    }
    case TLVT_MEMO: {
      CTLStaticBufferStruct memo = Memo();
      memo.Release();
      break;
    }
    case TLVT_POINTER:
    case TLVT_OBJECT:
      if (Holder() != nullptr) Holder()->Release();
      break;
    default:
      break;
  }
  EmptyValue();
}

void CTLValue::EmptyValue() {
  m_nType = TLVT_NULL;
  std::memset(m_data, 0, sizeof m_data);
}

void CTLValue::SetOutputFormat(unsigned short format, unsigned short mask) {
  mask &= TLVF_FORMAT_MASK;
  m_nType = static_cast<unsigned short>((m_nType & ~mask) | (format & mask));
}

}  // namespace pendrel
