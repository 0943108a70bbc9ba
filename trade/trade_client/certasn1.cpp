/*
 * Helpers shared by the certificate conversions. They copy the library's strings, identifiers and
 * integers into the context arena. They rebuild identifiers and integers from bare content octets
 * by wrapping them in a DER header and decoding the whole element. They match identifiers against
 * tables by content octets and turn bit masks into BIT STRINGs and back.
 */
#include "trade_client/certasn1.h"

#include <openssl/objects.h>

#include <vector>

namespace cert {

namespace {

// A DER element of the tag around the content octets.
std::vector<unsigned char> elementOf(int tag, const unsigned char* content, int length) {
  // Only a one-byte tag is written. Lengths below 0x80 take the short form and longer ones the
  // long form: for example, 300 (0x012C) counts two length bytes and becomes 0x82 0x01 0x2C.
  std::vector<unsigned char> element{static_cast<unsigned char>(tag)};
  if (length < 0x80) {
    element.push_back(static_cast<unsigned char>(length));
  } else {
    int lengthBytes = 0;
    for (int rest = length; rest > 0; rest >>= 8) ++lengthBytes;
    element.push_back(static_cast<unsigned char>(0x80 | lengthBytes));
    for (int shift = 8 * (lengthBytes - 1); shift >= 0; shift -= 8)
      element.push_back(static_cast<unsigned char>(length >> shift));
  }
  element.insert(element.end(), content, content + length);
  return element;
}

template <typename T>
Owned<T> decodeContent(T* (*d2i)(T**, const unsigned char**, long), int tag, const unsigned char* content,
                       int length) {
  // Empty content is refused, so no identifier or integer is built from zero octets.
  if (content == nullptr || length < 1) return nullptr;
  const std::vector<unsigned char> element = elementOf(tag, content, length);
  return decodeWhole(d2i, element.data(), int(element.size()));
}

// Empty content never matches, not even an identifier with no octets.
bool sameContent(const ASN1_OBJECT* object, const unsigned char* content, int length) {
  return object != nullptr && OBJ_length(object) == std::size_t(length) && length > 0 &&
         std::memcmp(OBJ_get0_data(object), content, std::size_t(length)) == 0;
}

}  // namespace

int copyBytes(Asn1Context* context, const unsigned char* data, int length, CERTBytes* out) {
  out->data = asn1CopyBytes(context, data, length);
  // On failure the length is zeroed along with the data, so out never pairs null data with a
  // non-zero length.
  out->length = out->data != nullptr ? length : 0;
  return out->data != nullptr ? HCRYPT_OK : HCRYPT_ERR_ASN1_ALLOC;
}

int copyString(Asn1Context* context, const ASN1_STRING* string, CERTBytes* out) {
  return copyBytes(context, ASN1_STRING_get0_data(string), ASN1_STRING_length(string), out);
}

int copyObject(Asn1Context* context, const ASN1_OBJECT* object, CERTBytes* out) {
  return copyBytes(context, OBJ_get0_data(object), int(OBJ_length(object)), out);
}

int copyText(Asn1Context* context, const ASN1_STRING* string, const char** text) {
  const int length = ASN1_STRING_length(string);
  // One extra byte holds the terminator, so an empty string still yields a valid empty text.
  auto* copy = static_cast<char*>(asn1Alloc(context, length + 1));
  if (copy == nullptr) return HCRYPT_ERR_ASN1_ALLOC;
  if (length > 0) std::memcpy(copy, ASN1_STRING_get0_data(string), std::size_t(length));
  copy[length] = '\0';
  *text = copy;
  return HCRYPT_OK;
}

int copyInteger(Asn1Context* context, const ASN1_INTEGER* integer, CERTBytes* out) {
  unsigned char* der = nullptr;
  // The integer is encoded and its header is read back with ASN1_get_object. This leaves the two's
  // complement content octets with any sign byte: for example, 128 becomes 00 80.
  const int length = i2d_ASN1_INTEGER(integer, &der);
  if (length <= 0) return HCRYPT_ERR_MALFORMED;
  const unsigned char* content = der;
  long contentLength = 0;
  int tag = 0;
  int tagClass = 0;
  // ASN1_get_object sets bit 0x80 of its result on a parse error.
  const bool read = (ASN1_get_object(&content, &contentLength, &tag, &tagClass, length) & 0x80) == 0;
  const int result = read ? copyBytes(context, content, int(contentLength), out) : HCRYPT_ERR_MALFORMED;
  // The library's encoding is freed on both paths, after the copy.
  OPENSSL_free(der);
  return result;
}

Owned<ASN1_OBJECT> objectOfContent(const unsigned char* content, int length) {
  return decodeContent(d2i_ASN1_OBJECT, V_ASN1_OBJECT, content, length);
}

Owned<ASN1_STRING> integerOfContent(const unsigned char* content, int length) {
  return decodeContent(d2i_ASN1_INTEGER, V_ASN1_INTEGER, content, length);
}

Owned<ASN1_STRING> stringOf(int type, const void* data, int length) {
  Owned<ASN1_STRING> string(ASN1_STRING_type_new(type));
  if (string == nullptr || ASN1_STRING_set(string.get(), data, length) != 1) return nullptr;
  return string;
}

int octetStringOf(const CERTBytes& bytes, Owned<ASN1_STRING>* string) {
  // Length 0 with null data is allowed and gives an empty OCTET STRING.
  if (bytes.length < 0 || (bytes.length > 0 && bytes.data == nullptr)) return HCRYPT_ERR_MALFORMED;
  *string = stringOf(V_ASN1_OCTET_STRING, bytes.data, bytes.length);
  return *string != nullptr ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY;
}

int typeOfContent(std::span<const TypedNid> table, const unsigned char* content, int length) {
  for (const TypedNid& entry : table)
    if (sameContent(OBJ_nid2obj(entry.nid), content, length)) return entry.type;
  return 0;
}

int typeOfObject(std::span<const TypedNid> table, const ASN1_OBJECT* object) {
  return typeOfContent(table, OBJ_get0_data(object), int(OBJ_length(object)));
}

int nidOfType(std::span<const TypedNid> table, int type) {
  for (const TypedNid& entry : table)
    if (entry.type == type) return entry.nid;
  return NID_undef;
}

int objectOfType(std::span<const TypedNid> table, unsigned char type, const CERTBytes& own,
                 Owned<ASN1_OBJECT>* object) {
  // Type 0 means the record carries its own identifier's content octets; any other type must
  // appear in the table.
  if (type == 0) {
    *object = objectOfContent(own.data, own.length);
    return *object != nullptr ? HCRYPT_OK : HCRYPT_ERR_MALFORMED;
  }
  const int nid = nidOfType(table, type);
  if (nid == NID_undef) return HCRYPT_ERR_MALFORMED;
  object->reset(OBJ_nid2obj(nid));
  return HCRYPT_OK;
}

Owned<ASN1_STRING> bitStringOfMask(unsigned int mask) {
  constexpr int kEncodedBits = 16;
  Owned<ASN1_STRING> bits(ASN1_BIT_STRING_new());
  if (bits == nullptr) return nullptr;
  // Bits 16 and up of the mask are not encoded. For example, mask 0x5 sets bits 0 and 2, giving
  // the single byte 0xA0.
  for (int bit = 0; bit < kEncodedBits; ++bit)
    if ((mask >> bit & 1u) != 0 && ASN1_BIT_STRING_set_bit(bits.get(), bit, 1) != 1) return nullptr;
  return bits;
}

int maskOfBitString(const ASN1_BIT_STRING* bits, unsigned int* mask) {
  constexpr int kMaskBits = 32;
  const int bitCount = ASN1_STRING_length(bits) * 8;
  unsigned int read = 0;
  // Every bit of every content byte is read. A set bit past 31 fails rather than being dropped,
  // and the mask is written only on success.
  for (int bit = 0; bit < bitCount; ++bit) {
    if (ASN1_BIT_STRING_get_bit(bits, bit) == 0) continue;
    if (bit >= kMaskBits) return HCRYPT_ERR_MALFORMED;
    read |= 1u << bit;
  }
  *mask = read;
  return HCRYPT_OK;
}

}  // namespace cert
