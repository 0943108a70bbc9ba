#pragma once

#include "Public/RsaKeyRecord.h"

// RSA over packets with the fixed-size key records: key generation, packet signatures (a
// private-key encryption of the bare 16-byte MD5 digest) and PKCS #1 v1.5 packet encryption.
// Keys and padding draw on OpenSSL's random generator. Output buffers must hold a block of the
// key's modulus length; on failure nothing is written.
namespace qvcrypto {

// Length of the enciphered private-key record: digest, private key, caller bytes.
constexpr unsigned int kKeyRecordLength = 1440;
constexpr unsigned int kKeyRecordDigestLength = 16;

// A key pair with public exponent 65537; bits from 512 to 2048.
bool Rx_GenerateRSAKey(R_RSA_PUBLIC_KEY* publicKey, R_RSA_PRIVATE_KEY* privateKey, unsigned int bits);
// A 512-bit pair.
bool GenerateRsaKeyPair(R_RSA_PUBLIC_KEY* publicKey, R_RSA_PRIVATE_KEY* privateKey);

// Makes a 512-bit pair and stores the private key enciphered in a 1440-byte record under a key
// made from the secret: with digestSecret the secret is zero-terminated text and the key its MD5;
// otherwise the secret is the 16 key bytes. Bytes 1426 to 1439 of the record are the caller's.
bool GenerateRsaKeyPairAndDES(const unsigned char* secret, int digestSecret, R_RSA_PUBLIC_KEY* publicKey,
                              unsigned char record[kKeyRecordLength]);
// True when the record deciphers under the secret to a digest that matches its contents.
bool VerifyRsaPrivKey(const unsigned char* secret, int digestSecret, const unsigned char record[kKeyRecordLength]);

bool Rx_SignPacket(const unsigned char* data, unsigned int length, unsigned char* signature,
                   unsigned int* signatureLength, const R_RSA_PRIVATE_KEY& privateKey);
bool Rx_VerifyPacketSignature(const unsigned char* data, unsigned int length, const unsigned char* signature,
                              const R_RSA_PUBLIC_KEY& publicKey);
bool Rx_EncryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                      unsigned int* outputLength, const R_RSA_PUBLIC_KEY& publicKey);
bool Rx_DecryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                      unsigned int* outputLength, const R_RSA_PRIVATE_KEY& privateKey);

// As the Rx_ forms; false without a key.
bool SignPacket(const unsigned char* data, unsigned int length, unsigned char* signature,
                unsigned int* signatureLength, const R_RSA_PRIVATE_KEY* privateKey);
// The signature is one block of the key's modulus length.
bool VerifyPacketSignature(const unsigned char* data, unsigned int length, const unsigned char* signature,
                           const R_RSA_PUBLIC_KEY* publicKey);
bool EncryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                   unsigned int* outputLength, const R_RSA_PUBLIC_KEY* publicKey);
bool DecryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                   unsigned int* outputLength, const R_RSA_PRIVATE_KEY* privateKey);

} // namespace qvcrypto
