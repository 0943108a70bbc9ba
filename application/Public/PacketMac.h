#pragma once

// Block-XOR check values and key making for packets.
namespace qvcrypto {

// Bits set in every byte made by CreateKey1.
constexpr unsigned char kCreateKeyMask = 0x21;

// XOR of all 8-byte blocks of the data; a last partial block is XOR-ed into the first bytes.
void MakeMac(const unsigned char* data, unsigned int length, unsigned char mac[8]);
// key[0] = input[0] | mask; key[i] = (input[i] | mask) ^ input[i - 1].
void CreateKey1(unsigned char key[8], const unsigned char input[8]);
// buffer[i] ^= data[i] for every i below length.
void Do_XOR(unsigned char* buffer, const unsigned char* data, unsigned int length);

} // namespace qvcrypto
