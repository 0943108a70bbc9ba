#pragma once

#include <array>
#include <cstdint>

// The DES block cipher (FIPS 46-3). A block is held as one 64-bit number whose most significant
// byte is the first byte of the block, i.e. two big-endian 32-bit words.
namespace qvcrypto {

// The sixteen 48-bit round keys in the order they are applied.
using DesSchedule = std::array<std::uint64_t, 16>;

// Round keys of an 8-byte key; deciphering applies them in reverse order.
DesSchedule desKeySchedule(const unsigned char key[8], bool decipher);
std::uint64_t desCryptBlock(std::uint64_t block, const DesSchedule& schedule);

std::uint64_t desLoadBlock(const unsigned char bytes[8]);
void desStoreBlock(std::uint64_t block, unsigned char bytes[8]);

// One block; a non-zero flag deciphers. Input and output may be the same buffer.
void des(const unsigned char input[8], unsigned char output[8], const unsigned char key[8], int decipher);

} // namespace qvcrypto
