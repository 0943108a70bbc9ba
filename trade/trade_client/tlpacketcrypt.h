#pragma once
// The packet crypto functions of the trade session: MD5 digests, DES-CBC with the session key,
// single DES and two-key triple DES in ECB mode, and RSA with the fixed-size key records of
// tlkeyrecord.h. Each call builds its own crypto-layer contexts and destroys them, so the
// functions keep no state and are safe on several threads. No call needs TL_CryptInit.
//
// Results: functions answering int give 1 on success and 0 on failure. The cipher functions take
// the length in/out: on success it holds the output length (the input length); on any failure,
// a length that is not a multiple of 8 included, it is set to 0. Nothing is ever written past
// the length. A decrypt flag of 0 enciphers, any other value deciphers. Input and output may be
// the same buffer.

extern "C" {

int TL_DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16]);
int DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16]);
int DigestPacket_MD5(const unsigned char* data, unsigned int length, unsigned char digest[16]);
int Rx_DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16]);
// Any digest of the crypto layer by id; the digest length is written when asked for.
int TL_HashDigestPacket(int id, const unsigned char* data, unsigned int length, unsigned char* digest,
                        int* digestLength);
int HashDigestPacket(int id, const unsigned char* data, unsigned int length, unsigned char* digest,
                     int* digestLength);
// MD5 of a file's content; 0 when it cannot be opened or read.
int TL_DigestFile(const char* path, unsigned char digest[16]);

// DES-CBC without padding; key material = 8-byte key, then 8-byte initial vector. Every call
// starts afresh from the given vector.
void TL_SDesCBC(const unsigned char* input, unsigned char* output, unsigned int* length,
                const unsigned char keyMaterial[16], int decrypt);
void SDes_CBC(const unsigned char* input, unsigned char* output, unsigned int* length, const unsigned char key[8],
              const unsigned char iv[8], int decrypt);
// Single DES in ECB mode without padding.
void TL_PacketDes(const unsigned char* input, unsigned char* output, unsigned int* length,
                  const unsigned char key[8], int decrypt);
void PacketDes(const unsigned char* input, unsigned char* output, unsigned int* length, const unsigned char key[8],
               int decrypt);
// Two-key triple DES (E k1, D k2, E k1) in ECB mode without padding; key = k1 then k2.
void TL_SPacket3Des(const unsigned char* input, unsigned char* output, unsigned int* length,
                    const unsigned char key[16], int decrypt);
void SPacket3Des(const unsigned char* input, unsigned char* output, unsigned int* length,
                 const unsigned char key1[8], const unsigned char key2[8], int decrypt);

// RSA with PKCS #1 v1.5 padding. Outputs hold the modulus size in bytes.
int TL_EncryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                     unsigned int* outLength, const unsigned char* publicRecord);
int Rx_EncryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                     unsigned int* outLength, const unsigned char* publicRecord);
int TL_DecryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                     unsigned int* outLength, const unsigned char* privateRecord);
int Rx_DecryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                     unsigned int* outLength, const unsigned char* privateRecord);
// The bare 16-byte MD5 digest of the data in a PKCS #1 type-1 block under the private key, with
// no algorithm identifier, as the trade server expects.
int TL_SignPacket(const unsigned char* data, unsigned int length, unsigned char* signature,
                  unsigned int* signatureLength, const unsigned char* privateRecord);
int Rx_SignPacket(const unsigned char* data, unsigned int length, unsigned char* signature,
                  unsigned int* signatureLength, const unsigned char* privateRecord);
// The signature is the record's bits / 8 bytes long, which must be the modulus size; accepted
// only when it recovers exactly the 16-byte MD5 digest of the data.
int TL_VerifyPacketSignature(const unsigned char* data, unsigned int length, const unsigned char* signature,
                             const unsigned char* publicRecord);
int Rx_VerifyPacketSignature(const unsigned char* data, unsigned int length, const unsigned char* signature,
                             const unsigned char* publicRecord);

// A new key pair (public exponent 65537, up to 2048 bits) as a 514-byte public and a 1410-byte
// private record.
int TL_GenerateRsaKeyPair(unsigned char* publicRecord, unsigned char* privateRecord, int bits);
int GenerateRsaKeyPair(unsigned char* publicRecord, unsigned char* privateRecord, int bits);
// A key pair with the private record in a 1440-byte block: MD5 of bytes 16-1439, the record,
// 14 zero bytes; the whole block enciphered with TL_SPacket3Des under MD5(pass phrase) when
// hashFlag is non-zero, else under the pass phrase's first 16 bytes.
int TL_GenerateRsaKeyPairAndDES(const unsigned char* passPhrase, long hashFlag, unsigned char* publicRecord,
                                unsigned char* block, int bits);
int GenerateRsaKeyPairAndDES(const unsigned char* passPhrase, long hashFlag, unsigned char* publicRecord,
                             unsigned char* block, int bits);

// hcryptInit's result, and hcryptEnd.
int TL_CryptInit(void);
void TL_CryptEnd(void);

}
