#pragma once
// What the certificate conversions share: DER codecs bounded by the encoders' work buffers,
// records in the Asn1Context, object identifiers compared as content octets, bit masks and the
// walk over the library's stacks.

#include <openssl/asn1.h>
#include <openssl/safestack.h>

#include <climits>
#include <cstring>
#include <span>
#include <utility>

#include "trade_client/asn1context.h"
#include "trade_client/certbytes.h"
#include "trade_client/CryptoFailure.h"
#include "trade_client/certowned.h"
#include "trade_client/hcrypt.h"

namespace cert {

// Sizes of the encoders' work buffers: a longer encoding fails with HCRYPT_ERR_BUFFER_SMALL and
// writes nothing.
constexpr int kAuthorityKeyIdLimit = 1024;
constexpr int kGeneralNamesLimit = 1024;
constexpr int kCrlDistPointsLimit = 1024;
constexpr int kAuthorityInfoAccessLimit = 1024;
constexpr int kExtKeyUsageLimit = 256;
constexpr int kBasicConstraintsLimit = 32;
constexpr int kKeyUsageLimit = 32;
constexpr int kSubjectKeyIdLimit = 32;

// count zeroed records in the context; null when count is negative or memory runs out.
template <typename Record>
Record* newRecords(Asn1Context* context, int count) {
  if (count < 0 || std::size_t(count) > INT_MAX / sizeof(Record)) return nullptr;
  auto* records = static_cast<Record*>(asn1Alloc(context, count * int(sizeof(Record))));
  if (records != nullptr) std::memset(static_cast<void*>(records), 0, std::size_t(count) * sizeof(Record));
  return records;
}

// One zeroed record in the context: 0 or HCRYPT_ERR_ASN1_ALLOC.
template <typename Record>
int newRecord(Asn1Context* context, Record** record) {
  *record = newRecords<Record>(context, 1);
  return *record != nullptr ? HCRYPT_OK : HCRYPT_ERR_ASN1_ALLOC;
}

// The structure of exactly length bytes of DER; null when malformed or followed by more bytes,
// leaving none of the library's errors queued.
template <typename T>
Owned<T> decodeWhole(T* (*d2i)(T**, const unsigned char**, long), const unsigned char* der, int length) {
  if (der == nullptr || length <= 0) return nullptr;
  const unsigned char* cursor = der;
  Owned<T> value(d2i(nullptr, &cursor, length));
  if (value == nullptr) hcrypt::dropQueuedErrors();
  if (value != nullptr && cursor != der + length) value.reset();
  return value;
}

// The encoding copied into the context when it fits in limit bytes; else HCRYPT_ERR_BUFFER_SMALL
// and nothing written. HCRYPT_ERR_MALFORMED when the structure does not encode.
template <typename T>
int encodeWithin(Asn1Context* context, int (*i2d)(const T*, unsigned char**), const T* value, int limit,
                 const unsigned char** der, int* length) {
  const int needed = i2d(value, nullptr);
  if (needed <= 0) return HCRYPT_ERR_MALFORMED;
  if (needed > limit) return HCRYPT_ERR_BUFFER_SMALL;
  auto* encoded = static_cast<unsigned char*>(asn1Alloc(context, needed));
  if (encoded == nullptr) return HCRYPT_ERR_ASN1_ALLOC;
  unsigned char* cursor = encoded;
  if (i2d(value, &cursor) != needed) return HCRYPT_ERR_MALFORMED;
  *der = encoded;
  *length = needed;
  return HCRYPT_OK;
}

// Copies into the context: 0 or HCRYPT_ERR_ASN1_ALLOC.
int copyBytes(Asn1Context* context, const unsigned char* data, int length, CERTBytes* out);
int copyString(Asn1Context* context, const ASN1_STRING* string, CERTBytes* out);
int copyObject(Asn1Context* context, const ASN1_OBJECT* object, CERTBytes* out);
// The string's bytes, zero-terminated.
int copyText(Asn1Context* context, const ASN1_STRING* string, const char** text);
// The content octets of the integer's DER (two's complement); HCRYPT_ERR_MALFORMED if it has none.
int copyInteger(Asn1Context* context, const ASN1_INTEGER* integer, CERTBytes* out);

// Null when the bytes are not the content octets of a valid element of that kind.
Owned<ASN1_OBJECT> objectOfContent(const unsigned char* content, int length);
Owned<ASN1_STRING> integerOfContent(const unsigned char* content, int length);
// A string of the given type holding a copy of the bytes; null when memory runs out.
Owned<ASN1_STRING> stringOf(int type, const void* data, int length);
// An OCTET STRING of the bytes; HCRYPT_ERR_MALFORMED for a negative length or missing bytes.
int octetStringOf(const CERTBytes& bytes, Owned<ASN1_STRING>* string);

// A record type or algorithm id and the library's identifier of it.
struct TypedNid {
  int type;
  int nid;
};

// The first type whose identifier has these content octets; 0 when none has.
int typeOfContent(std::span<const TypedNid> table, const unsigned char* content, int length);
int typeOfObject(std::span<const TypedNid> table, const ASN1_OBJECT* object);
// The identifier of the first entry of that type; NID_undef when none has it.
int nidOfType(std::span<const TypedNid> table, int type);
// The identifier of a record: a non-zero type takes its table's, type 0 the record's own, which
// must be a non-empty valid identifier; HCRYPT_ERR_MALFORMED otherwise.
int objectOfType(std::span<const TypedNid> table, unsigned char type, const CERTBytes& own,
                 Owned<ASN1_OBJECT>* object);

// Mask bit i is bit 7 - (i mod 8) of byte i / 8; bits 0 to 15 are encoded, the bit count is one
// more than the highest bit set. Null when memory runs out.
Owned<ASN1_STRING> bitStringOfMask(unsigned int mask);
// HCRYPT_ERR_MALFORMED when a bit past 31 is set.
int maskOfBitString(const ASN1_BIT_STRING* bits, unsigned int* mask);

// Converts every element of a library stack into an array of records in the context.
template <typename Element, typename Record, typename Stack, typename Convert>
int recordsOfStack(Asn1Context* context, const Stack* stack, Record** records, int* count, Convert convert) {
  const auto* elements = reinterpret_cast<const OPENSSL_STACK*>(stack);
  const int size = OPENSSL_sk_num(elements);
  Record* converted = newRecords<Record>(context, size < 0 ? 0 : size);
  if (converted == nullptr) return HCRYPT_ERR_ASN1_ALLOC;
  for (int i = 0; i < size; ++i) {
    const int result = convert(static_cast<const Element*>(OPENSSL_sk_value(elements, i)), &converted[i]);
    if (result != HCRYPT_OK) return result;
  }
  *records = converted;
  *count = size < 0 ? 0 : size;
  return HCRYPT_OK;
}

// Builds a library stack with one element per record; the stack owns what it holds.
template <typename Element, typename Stack, typename Record, typename Build>
int stackOfRecords(const Record* records, int count, Owned<Stack>* out, Build build) {
  if (count < 0 || (count > 0 && records == nullptr)) return HCRYPT_ERR_MALFORMED;
  Owned<Stack> stack(reinterpret_cast<Stack*>(OPENSSL_sk_new_null()));
  if (stack == nullptr) return HCRYPT_ERR_NO_MEMORY;
  for (int i = 0; i < count; ++i) {
    Owned<Element> element;
    const int result = build(records[i], &element);
    if (result != HCRYPT_OK) return result;
    if (OPENSSL_sk_push(reinterpret_cast<OPENSSL_STACK*>(stack.get()), element.get()) <= 0)
      return HCRYPT_ERR_NO_MEMORY;
    element.release();
  }
  *out = std::move(stack);
  return HCRYPT_OK;
}

}  // namespace cert
