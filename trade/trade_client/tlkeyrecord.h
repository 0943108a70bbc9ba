#pragma once
// The fixed-size RSA key records that cross the wire in the key-info packet, and their raw key
// blobs. Numbers are unsigned big-endian, right-aligned in their fields with zero bytes on the
// left; the first two bytes hold the modulus bits, little-endian.
//
// Public record (514 bytes): bits, modulus (256), public exponent (256).
// Private record (1410 bytes): bits, modulus (256), public exponent (256), private exponent
// (256), first and second prime (128 each), first and second prime exponent (128 each),
// coefficient (128).
// A blob made from a record carries every field at its full width: 516 and 1424 bytes.

enum {
  TL_PUBLIC_RECORD_LENGTH = 514,
  TL_PRIVATE_RECORD_LENGTH = 1410,
  TL_PUBLIC_BLOB_LENGTH = 516,
  TL_PRIVATE_BLOB_LENGTH = 1424,
  TL_ENCRYPTED_KEY_BLOCK_LENGTH = 1440,
  TL_RECORD_MAX_BITS = 2048,
};

extern "C" {

// Record to blob; the length out receives 516 or 1424.
void PKCS_PublicKey(const unsigned char* record, unsigned char* blob, unsigned int* length);
void PKCS_PrivateKey(const unsigned char* record, unsigned char* blob, unsigned int* length);
// Blob to a zeroed record with the given bits; the length out receives 514 or 1410, or 0 when a
// number is wider than its field (the record is then left as it was).
void R_PKCS_PublicKey(const unsigned char* blob, unsigned char* record, unsigned int* length, int bits);
void R_PKCS_PrivateKey(const unsigned char* blob, unsigned char* record, unsigned int* length, int bits);

}

namespace tlkey {

// The bits field of a record.
int recordBits(const unsigned char* record);

}  // namespace tlkey
