/*
 * C entry points for DES-CBC, DES-ECB and two-key triple-DES ECB over packets of whole 8-byte
 * blocks. Each goes through cipherPacket, which uses a fresh conversion context with padding
 * switched off. The length is in-out: the input size comes in, the produced size goes out, and 0
 * reports failure. The TL_ functions only repack key material: TL_SDesCBC reads the key and then
 * the IV from 16 bytes, and TL_SPacket3Des splits 16 bytes into two keys.
 */
#include <openssl/crypto.h>

#include <climits>
#include <cstring>

#include "trade_client/hcrypt.h"
#include "trade_client/hcryptconv.h"
#include "trade_client/tlpacketcrypt.h"

namespace {

// One packet through a fresh context without padding. The length must be whole 8-byte blocks;
// on any failure it becomes 0, so a caller never takes a still enciphered tail for plain text.
void cipherPacket(int id, const unsigned char* key, const unsigned char* iv, const unsigned char* input,
                  unsigned char* output, unsigned int* length, int decrypt) {
  if (length == nullptr) return;
  const unsigned int given = *length;
  *length = 0;
  // Zero, a length that is not a multiple of 8 (such as 20) and anything above INT_MAX are
  // refused, since convData takes an int length.
  if (given == 0 || given % 8 != 0 || given > unsigned(INT_MAX)) return;
  ConvContext* context = nullptr;
  int result = convCreate(id, &context);
  // With padding off, the output is exactly as long as the input and needs no extra room.
  if (result == HCRYPT_OK) result = convCtrl(context, HCRYPT_CONV_CTRL_PADDING, 0, nullptr, 0, 0);
  int written = 0;
  if (result == HCRYPT_OK)
    result = convData(context, key, iv, decrypt != 0 ? HCRYPT_DECIPHER : HCRYPT_ENCIPHER, input, int(given), output,
                      &written);
  convDestroy(context);
  // The length is set only on success, so it stays 0 after any failed step.
  if (result == HCRYPT_OK) *length = unsigned(written);
}

}  // namespace

extern "C" {

void SDes_CBC(const unsigned char* input, unsigned char* output, unsigned int* length, const unsigned char key[8],
              const unsigned char iv[8], int decrypt) {
  cipherPacket(HCRYPT_CONV_DES_CBC, key, iv, input, output, length, decrypt);
}

void TL_SDesCBC(const unsigned char* input, unsigned char* output, unsigned int* length,
                const unsigned char keyMaterial[16], int decrypt) {
  SDes_CBC(input, output, length, keyMaterial, keyMaterial + 8, decrypt);
}

void PacketDes(const unsigned char* input, unsigned char* output, unsigned int* length, const unsigned char key[8],
               int decrypt) {
  cipherPacket(HCRYPT_CONV_DES_ECB, key, nullptr, input, output, length, decrypt);
}

void TL_PacketDes(const unsigned char* input, unsigned char* output, unsigned int* length,
                  const unsigned char key[8], int decrypt) {
  PacketDes(input, output, length, key, decrypt);
}

void SPacket3Des(const unsigned char* input, unsigned char* output, unsigned int* length,
                 const unsigned char key1[8], const unsigned char key2[8], int decrypt) {
  unsigned char key[16];
  // The two keys are joined into one 16-byte key for the EDE conversion, which is wiped
  // afterwards.
  std::memcpy(key, key1, 8);
  std::memcpy(key + 8, key2, 8);
  cipherPacket(HCRYPT_CONV_DES_EDE_ECB, key, nullptr, input, output, length, decrypt);
  OPENSSL_cleanse(key, sizeof(key));
}

void TL_SPacket3Des(const unsigned char* input, unsigned char* output, unsigned int* length,
                    const unsigned char key[16], int decrypt) {
  SPacket3Des(input, output, length, key, key + 8, decrypt);
}

}
