/*
 * Builds the text form of a flat name by walking the elements from last to first, so the last
 * element's attribute comes first in the text. valueText turns each value into local-code-page
 * text, and the loop appends it as short name, '=', value and ','. The finished string is then
 * copied into the Asn1Context, so the pointer handed out lives as long as that context.
 */
#include <cstring>
#include <string>
#include <string_view>

#include "config/oscharset.h"
#include "config/osresult.h"
#include "trade_client/asn1context.h"
#include "trade_client/certname.h"
#include "trade_client/hcrypt.h"

namespace {

// The text stops growing before this many bytes; values convert through a buffer of 256.
constexpr std::size_t kTextLimit = 1008;
constexpr int kValueBufferSize = 256;

// Indexed by attribute type. Slot 0 stays null because elements of type 0 are skipped before the
// table is read, and types past 7 are refused before it is indexed.
constexpr const char* kShortNames[] = {nullptr, "c", "l", "sp", "o", "ou", "cn", "email"};

// The value as text in the local code page; tags other than BMP and UTF-8 as they are, up to
// their first zero byte.
int valueText(const CERTCharData& value, char (&buffer)[kValueBufferSize], std::string_view* text) {
  if (value.data == nullptr || value.length < 0) return HCRYPT_ERR_MALFORMED;
  int size = kValueBufferSize;
  int result = OS_OK;
  if (value.tag == CERT_TAG_BMP)
    result = osWCSToMBS(static_cast<const unsigned short*>(value.data), -1, buffer, &size);
  else if (value.tag == CERT_TAG_UTF8)
    result = osUTF8SToMBS(static_cast<const char*>(value.data), cert::charDataByteLength(value), buffer, &size);
  else {
    const auto* bytes = static_cast<const char*>(value.data);
    *text = std::string_view(bytes, strnlen(bytes, std::size_t(cert::charDataByteLength(value))));
    return HCRYPT_OK;
  }
  if (result != OS_OK) return result;
  *text = std::string_view(buffer, std::size_t(size));
  return HCRYPT_OK;
}

}  // namespace

extern "C" {

int certCERTNameToDN(Asn1Context* context, const CERTName* name, const char** text, int* length) {
  if (name->count < 0 || (name->count > 0 && name->elements == nullptr)) return HCRYPT_ERR_MALFORMED;
  std::string dn;
  for (int i = name->count - 1; i >= 0; --i) {
    const CERTNameElem& element = name->elements[i];
    if (element.type == CERT_NAME_OTHER) continue;
    if (element.type > CERT_NAME_EMAIL) return HCRYPT_ERR_MALFORMED;
    char buffer[kValueBufferSize];
    std::string_view value;
    const int result = valueText(element.value, buffer, &value);
    if (result != HCRYPT_OK) return result;
    // Only the value's size is weighed against the limit; the short name, '=' and ',' are not
    // counted. With 1000 bytes so far, a value of 8 bytes is left out and one of 7 is kept.
    // Elements further along the walk may still fit after one is left out.
    if (dn.size() + value.size() >= kTextLimit) continue;
    dn.append(kShortNames[element.type]).append(1, '=').append(value).append(1, ',');
  }
  // Drops the trailing comma; an empty result stays empty.
  if (!dn.empty()) dn.pop_back();
  // The added one copies the terminating zero as well.
  auto* copy = reinterpret_cast<char*>(asn1CopyBytes(context, dn.c_str(), int(dn.size()) + 1));
  if (copy == nullptr) return HCRYPT_ERR_ASN1_ALLOC;
  *text = copy;
  *length = int(dn.size());
  return HCRYPT_OK;
}

}
