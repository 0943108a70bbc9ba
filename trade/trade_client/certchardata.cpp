/*
 * Converts flat character strings to and from the library's strings and DER, and checks
 * directory-string values. Encoding passes the value through stringOfCharData, which swaps BMP
 * units to network order. The result goes into an ASN1_TYPE wrapper encoded by encodeWithin with
 * no size limit. Decoding parses one whole element and refuses tags outside kStringTags. It copies
 * the characters into the context, BMP as zero-terminated units and other tags as zero-terminated
 * bytes.
 */
#include "trade_client/certchardata.h"

#include <openssl/asn1.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "config/osresult.h"
#include "config/osutf8.h"
#include "trade_client/certasn1.h"

namespace {

// These tags are accepted in both directions; any other tag gives HCRYPT_ERR_MALFORMED.
constexpr unsigned char kStringTags[] = {CERT_TAG_UTF8,    CERT_TAG_NUMERIC, CERT_TAG_PRINTABLE, CERT_TAG_TELETEX,
                                         CERT_TAG_VIDEOTEX, CERT_TAG_IA5,    CERT_TAG_GRAPHIC,   CERT_TAG_VISIBLE,
                                         CERT_TAG_GENERAL, CERT_TAG_UNIVERSAL, CERT_TAG_BMP};
// The PrintableString alphabet, used only by the directory check.
constexpr std::string_view kPrintable =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 '()+,-./:=?";

bool isStringTag(int tag) {
  for (unsigned char listed : kStringTags)
    if (listed == tag) return true;
  return false;
}

// Counts units up to the zero unit; the value's length plays no part for BMP.
int unitCount(const unsigned short* units) {
  int count = 0;
  while (units[count] != 0) ++count;
  return count;
}

// High byte first: for example, unit 0x00E9 becomes 00 E9.
std::vector<unsigned char> networkOrder(const unsigned short* units, int count) {
  std::vector<unsigned char> bytes;
  bytes.reserve(std::size_t(count) * 2);
  for (int i = 0; i < count; ++i) {
    bytes.push_back(static_cast<unsigned char>(units[i] >> 8));
    bytes.push_back(static_cast<unsigned char>(units[i]));
  }
  return bytes;
}

// BMP bytes in network order to zero-terminated units in the machine's order.
int unitsOf(Asn1Context* context, const unsigned char* bytes, int length, CERTCharData* value) {
  // An odd byte count cannot hold whole units. One extra zeroed unit ends the array, and length
  // stays in bytes: for example, 00 41 00 42 gives units 0x41, 0x42, 0 and length 4.
  if (length % 2 != 0) return HCRYPT_ERR_MALFORMED;
  const int count = length / 2;
  auto* units = cert::newRecords<unsigned short>(context, count + 1);
  if (units == nullptr) return HCRYPT_ERR_ASN1_ALLOC;
  for (int i = 0; i < count; ++i) units[i] = static_cast<unsigned short>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  value->data = units;
  value->length = length;
  return HCRYPT_OK;
}

// At least one unit is required, so an empty value fails; a maximum of 0 or less means no upper
// bound.
bool inRange(int length, int maximum) { return length >= 1 && (maximum <= 0 || length <= maximum); }

bool isPrintable(const unsigned char* bytes, int length) {
  for (int i = 0; i < length; ++i)
    if (bytes[i] == 0 || kPrintable.find(char(bytes[i])) == std::string_view::npos) return false;
  return true;
}

int checkUtf8(const CERTCharData& value, int maximum) {
  int characters = 0;
  // The validator's own result passes through, so malformed UTF-8 reports that error rather than
  // HCRYPT_ERR_MALFORMED.
  const int valid = osValidateUTF8(static_cast<const char*>(value.data), value.length, &characters);
  if (valid != OS_OK) return valid;
  return inRange(characters, maximum) ? HCRYPT_OK : HCRYPT_ERR_MALFORMED;
}

// Scales the maximum to bytes, keeping "no maximum".
int bytesFor(int maximum, int unitBytes) {
  // Clamped to INT_MAX on overflow: for example, a maximum of 64 characters in 4-byte units allows
  // 256 bytes.
  if (maximum <= 0) return 0;
  return maximum > INT_MAX / unitBytes ? INT_MAX : maximum * unitBytes;
}

}  // namespace

namespace cert {

int charDataByteLength(const CERTCharData& value) {
  return value.length != 0 ? value.length : int(std::strlen(static_cast<const char*>(value.data)));
}

int stringOfCharData(const CERTCharData& value, Owned<ASN1_STRING>* string) {
  const int tag = value.tag == 0 ? int(CERT_TAG_PRINTABLE) : int(value.tag);
  if (!isStringTag(tag) || value.data == nullptr || value.length < 0) return HCRYPT_ERR_MALFORMED;
  if (tag == CERT_TAG_BMP) {
    const auto* units = static_cast<const unsigned short*>(value.data);
    const std::vector<unsigned char> bytes = networkOrder(units, unitCount(units));
    *string = stringOf(tag, bytes.data(), int(bytes.size()));
  } else {
    *string = stringOf(tag, value.data, charDataByteLength(value));
  }
  return *string != nullptr ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY;
}

int charDataOfString(Asn1Context* context, const ASN1_STRING* string, CERTCharData* value) {
  const int tag = ASN1_STRING_type(string);
  if (!isStringTag(tag)) return HCRYPT_ERR_MALFORMED;
  *value = CERTCharData{static_cast<unsigned char>(tag), 0, nullptr};
  if (tag == CERT_TAG_BMP) return unitsOf(context, ASN1_STRING_get0_data(string), ASN1_STRING_length(string), value);
  const char* text = nullptr;
  const int result = copyText(context, string, &text);
  if (result != HCRYPT_OK) return result;
  value->data = text;
  // The length excludes the terminator that copyText appended.
  value->length = ASN1_STRING_length(string);
  return HCRYPT_OK;
}

}  // namespace cert

extern "C" {

int certEncodeCharData(Asn1Context* context, const CERTCharData* value, const unsigned char** der, int* length) {
  cert::Owned<ASN1_STRING> string;
  const int result = cert::stringOfCharData(*value, &string);
  if (result != HCRYPT_OK) return result;
  cert::Owned<ASN1_TYPE> any(ASN1_TYPE_new());
  if (any == nullptr) return HCRYPT_ERR_NO_MEMORY;
  const int tag = ASN1_STRING_type(string.get());
  // ASN1_TYPE_set takes the string, hence the release; the wrapper makes the encoding carry the
  // string's own universal tag.
  ASN1_TYPE_set(any.get(), tag, string.release());
  return cert::encodeWithin(context, i2d_ASN1_TYPE, any.get(), INT_MAX, der, length);
}

int certDecodeCharData(Asn1Context* context, const unsigned char* der, int length, CERTCharData* value) {
  const cert::Owned<ASN1_TYPE> any = cert::decodeWhole(d2i_ASN1_TYPE, der, length);
  // d2i_ASN1_TYPE accepts any single element; only the listed string tags go on.
  if (any == nullptr || !isStringTag(ASN1_TYPE_get(any.get()))) return HCRYPT_ERR_MALFORMED;
  return cert::charDataOfString(context, any->value.asn1_string, value);
}

int certCheckDirectoryString(const CERTCharData* value, int maximum) {
  if (value->data == nullptr || value->length < 0) return HCRYPT_ERR_MALFORMED;
  const auto* bytes = static_cast<const unsigned char*>(value->data);
  // Only UTF-8, Printable, Teletex, Universal and BMP are checked, and the other listed tags fail.
  // The length must be given, since a length of 0 fails every range.
  switch (value->tag) {
    case CERT_TAG_UTF8:
      return checkUtf8(*value, maximum);
    case CERT_TAG_PRINTABLE:
      return inRange(value->length, maximum) && isPrintable(bytes, value->length) ? HCRYPT_OK : HCRYPT_ERR_MALFORMED;
    case CERT_TAG_TELETEX:
      return inRange(value->length, maximum) ? HCRYPT_OK : HCRYPT_ERR_MALFORMED;
    case CERT_TAG_UNIVERSAL:
      // Universal counts 4 bytes per character: with maximum 64, a length of 256 passes and 258
      // fails as not a multiple of 4.
      return value->length % 4 == 0 && inRange(value->length, bytesFor(maximum, 4)) ? HCRYPT_OK : HCRYPT_ERR_MALFORMED;
    case CERT_TAG_BMP:
      return value->length % 2 == 0 && inRange(value->length, bytesFor(maximum, 2)) ? HCRYPT_OK : HCRYPT_ERR_MALFORMED;
    default:
      return HCRYPT_ERR_MALFORMED;
  }
}

}
