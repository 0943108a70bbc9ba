#include "util/CTLKey2Value.h"

#include <cstdio>
#include <cstring>

#include "file/CTLArchive.h"
#include "file/CTLFileObj.h"
#include "util/CFunctorHandle.h"
#include "util/CKeyValueCombineString.h"
#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"
#include "util/CTLStaticBufferStruct.h"
#include "util/FastDelegate.h"
#include "util/TLCodePage.h"
#include "util/TLLocalization.h"
#include "util/TLParseParamString.h"

namespace pendrel {

namespace {

constexpr int kParseMode = 5;  // lower-case keys, trim white space
constexpr int kHeaderWindow = 32;
constexpr unsigned int kDiskReadOnly = 0x2004;

bool IsUsableKey(const char* key) { return key != nullptr && *key != 0; }

CString LowerKey(const char* key) {
  CString lowered(key);
  lowered.MakeLower();
  return lowered;
}

}  // namespace

TL_IMPLEMENT_SERIAL(CTLKey2Value, CTLObject)

CTLKey2Value::CTLKey2Value(int) {}

CTLKey2Value::~CTLKey2Value() = default;

void CTLKey2Value::SetValue(const char* key, const char* value) {
  if (!IsUsableKey(key) || value == nullptr) return;
  CString lowered = LowerKey(key);
  SetValueAt(lowered, value);
}

void CTLKey2Value::SetValue(const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetValue(key, text);
}

void CTLKey2Value::SetRawValue(const char* key, const char* value) {
  if (!IsUsableKey(key) || value == nullptr) return;
  CString raw(key);
  SetValueAt(raw, value);
}

void CTLKey2Value::SetValueAt(CString& key, const char* value) { m_map.SetAt(key, value); }

CString CTLKey2Value::GetValue(const char* key) const {
  const char* value = GetValueRef(key);
  return value != nullptr ? CString(value) : CString();
}

const char* CTLKey2Value::GetValueRef(const char* key) const {
  if (!IsUsableKey(key)) return nullptr;
  return GetValueRefQuick(LowerKey(key));
}

const char* CTLKey2Value::GetValueRefQuick(const CString& key) const {
  const CString* value = m_map.LookupRef(key);
  return value != nullptr ? value->c_str() : nullptr;
}

int CTLKey2Value::HasValue(const char* key, CString& value) {
  if (!IsUsableKey(key)) return 0;
  return m_map.Lookup(LowerKey(key), value);
}

int CTLKey2Value::RemoveKey(const char* key) {
  if (!IsUsableKey(key)) return 0;
  return m_map.RemoveKey(LowerKey(key));
}

void CTLKey2Value::Clone(const CTLKey2Value& other) {
  if (&other != this) m_map = other.m_map;
}

void CTLKey2Value::ParseTextLine(const char* text, int len) { ParseText(text, "=\n", len); }

void CTLKey2Value::ParseTextURL(const char* text, int len) { ParseText(text, "=&", len); }

void CTLKey2Value::ParseText(const char* text, const char* separators, int len) {
  if (text == nullptr || separators == nullptr) return;
  const std::size_t n = len < 0 ? std::strlen(text) : static_cast<std::size_t>(len);
  TL_ParseParamString(text, n, separators, CFunctorHandle(this), kParseMode);
}

bool CTLKey2Value::CanRender(char keyValue, char pair) const {
  bool renderable = true;
  m_map.ForEach([&](const CString& key, const CString& value) {
    // Keys and values are stored from C texts, so they hold no NUL byte.
    if (std::strchr(key.c_str(), pair) != nullptr ||
        std::strchr(key.c_str(), keyValue) != nullptr ||
        std::strchr(value.c_str(), pair) != nullptr)
      renderable = false;
  });
  return renderable;
}

const char* CTLKey2Value::CombineToString(CTLSmartBuffer& out, const char* separators) {
  const char keyValue = separators != nullptr && separators[0] != 0 ? separators[0] : '=';
  const char pair = separators != nullptr && separators[0] != 0 && separators[1] != 0
                        ? separators[1]
                        : '\n';
  if (!CanRender(keyValue, pair)) return nullptr;
  CKeyValueCombineString combine(&out, keyValue, pair);
  ForEach(fastdelegate::FastDelegate2<const char*, const char*, void>(
      &combine, &CKeyValueCombineString::HandleKeyValuye));
  out.AppendDataEx("\0", 2);
  int length = 0;
  return out.GetDataBuffer(length);
}

int CTLKey2Value::ParseFromBuffer(char* buffer, int len) {
  if (buffer == nullptr || len <= 0) return -1;
  CTLLangEncode descriptor;
  if (descriptor.BuildFromKeyString(buffer, len < kHeaderWindow ? len : kHeaderWindow) < 0) {
    descriptor.m_nLanguage = static_cast<int>(CPS_GBK);
    descriptor.m_nCodePage = static_cast<int>(CPS_GBK);
  }
  tlstring converted;
  int length = len;
  const char* text = TL_L10N_InputString(buffer, length, converted, descriptor, 1);
  ParseText(text, "=\n", length);
  return 0;
}

int CTLKey2Value::ParseFromFile(const char* path) {
  CTLFileObj file;
  if (file.Open(path, kDiskReadOnly) != 0) return -1;
  if (file.GetLength64() == 0) return 0;
  CTLStaticBufferStruct content;
  if (!content.ReadWhole(file)) return -1;
  const int rc = ParseFromBuffer(content.m_pData, static_cast<int>(content.m_nLength));
  content.Release();
  return rc;
}

void CTLKey2Value::Serialize(CTLArchive& archive) {
  if (archive.IsStoring()) {
    const int count = m_map.GetCount();
    archive.WriteData(&count, 1);
    m_map.ForEach([&](const CString& key, const CString& value) {
      archive.WriteString(key.c_str());
      archive.WriteString(value.c_str());
    });
    return;
  }
  m_map.RemoveAll();
  int count = 0;
  if (archive.ReadData(&count, 1) != 0) return;
  tlstring key;
  tlstring value;
  for (int i = 0; i < count; ++i) {
    if (archive.ReadString(key) != 0 || archive.ReadString(value) != 0) return;
    SetValue(key.c_str(), value.c_str());
  }
}

CTLArchive& operator>>(CTLArchive& archive, CTLKey2Value*& map) {
  CTLObject* object = map;
  archive.ReadObject(object, CTLKey2Value::GetThisClass());
  map = static_cast<CTLKey2Value*>(object);
  return archive;
}

}  // namespace pendrel
