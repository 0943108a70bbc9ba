#pragma once

// DES and triple-DES ciphers over whole packets.
namespace qvcrypto {

// Status of SDes_CBC.
constexpr int kDesStatusOk = 0;
constexpr int kDesStatusLength = 1; // the length is not a multiple of 8

// DES in ECB mode. Enciphering pads a last partial block with zero bytes and sets *length to the
// padded length (the output must hold it); deciphering stops at the last whole block and leaves
// *length as it is. Input and output may be the same buffer.
void PacketDes(const unsigned char* input, unsigned char* output, unsigned int* length,
               const unsigned char key[8], int decipher);

// Two-key triple DES in ECB mode, E(K1) D(K2) E(K1) to encipher and the inverse to decipher, with
// the padding and length rules of PacketDes.
void Packet3Des(const unsigned char* input, unsigned char* output, unsigned int* length,
                const unsigned char key1[8], const unsigned char key2[8], int decipher);
void SPacket3Des(const unsigned char* input, unsigned char* output, unsigned int* length,
                 const unsigned char key1[8], const unsigned char key2[8], int decipher);

// Three-key triple DES in CBC mode (key = K1 K2 K3); flag 0 enciphers, any other value deciphers.
// Returns kDesStatusLength, writing nothing, when the length is not a multiple of 8.
int SDes_CBC(unsigned char* output, const unsigned char* input, unsigned int length,
             const unsigned char key[24], const unsigned char iv[8], int flag);

} // namespace qvcrypto
