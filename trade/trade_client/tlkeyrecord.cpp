/*
 * Converts between fixed-size key records and raw key blobs with one pair of templates driven by
 * field-width tables. recordToBlob prefixes each field's full width as a 16-bit big-endian length
 * and copies the record body, after its 2-byte bits field, unchanged. blobToRecord checks every
 * length against its width, then writes the bits and right-aligns each number in its field.
 */
#include "trade_client/tlkeyrecord.h"

#include <cstring>

namespace {

// Field widths in record order. Their sums are 512 and 1408; the 2-byte bits field brings the
// records to 514 and 1410.
constexpr int kPublicWidths[] = {256, 256};
constexpr int kPrivateWidths[] = {256, 256, 256, 128, 128, 128, 128, 128};

template <int Count>
void recordToBlob(const unsigned char* record, unsigned char* blob, unsigned int* length,
                  const int (&widths)[Count]) {
  int body = 0;
  for (int i = 0; i < Count; ++i) {
    blob[2 * i] = static_cast<unsigned char>(widths[i] >> 8);
    blob[2 * i + 1] = static_cast<unsigned char>(widths[i]);
    body += widths[i];
  }
  std::memcpy(blob + 2 * Count, record + 2, std::size_t(body));
  *length = unsigned(2 * Count + body);
}

template <int Count>
void blobToRecord(const unsigned char* blob, unsigned char* record, unsigned int* length, int bits,
                  const int (&widths)[Count]) {
  *length = 0;
  for (int i = 0; i < Count; ++i)
    if (((blob[2 * i] << 8) | blob[2 * i + 1]) > widths[i]) return;
  record[0] = static_cast<unsigned char>(bits);
  // The bits are stored little-endian, and only their low 16 bits are kept.
  record[1] = static_cast<unsigned char>(bits >> 8);
  const unsigned char* number = blob + 2 * Count;
  unsigned char* field = record + 2;
  for (int i = 0; i < Count; ++i) {
    const int numberLength = (blob[2 * i] << 8) | blob[2 * i + 1];
    // A 128-byte number in a 256-byte field lands at offset 128 within the field. The bytes to its
    // left are not written here.
    std::memcpy(field + widths[i] - numberLength, number, std::size_t(numberLength));
    number += numberLength;
    field += widths[i];
  }
  *length = unsigned(field - record);
}

}  // namespace

extern "C" {

void PKCS_PublicKey(const unsigned char* record, unsigned char* blob, unsigned int* length) {
  recordToBlob(record, blob, length, kPublicWidths);
}

void PKCS_PrivateKey(const unsigned char* record, unsigned char* blob, unsigned int* length) {
  recordToBlob(record, blob, length, kPrivateWidths);
}

void R_PKCS_PublicKey(const unsigned char* blob, unsigned char* record, unsigned int* length, int bits) {
  blobToRecord(blob, record, length, bits, kPublicWidths);
}

void R_PKCS_PrivateKey(const unsigned char* blob, unsigned char* record, unsigned int* length, int bits) {
  blobToRecord(blob, record, length, bits, kPrivateWidths);
}

}

namespace tlkey {

int recordBits(const unsigned char* record) { return record[0] | (record[1] << 8); }

}  // namespace tlkey
