/*
 * XORs data blocks into an 8-byte check value, derives keys byte by byte from an input block, and
 * XORs buffers in place.
 */
#include "Public/PacketMac.h"

#include "Public/PacketStdlib.h"

#include <algorithm>

namespace qvcrypto {

void MakeMac(const unsigned char* data, unsigned int length, unsigned char mac[8])
{
    MM_Memset(mac, 0, 8);
    // With 10 bytes, bytes 0 to 7 fold into mac[0..7] and bytes 8 and 9 into mac[0..1].
    for (unsigned int offset = 0; offset < length; offset += 8)
        Do_XOR(mac, data + offset, std::min(8u, length - offset));
}

void CreateKey1(unsigned char key[8], const unsigned char input[8])
{
    key[0] = input[0] | kCreateKeyMask;
    for (int i = 1; i < 8; ++i)
        key[i] = (input[i] | kCreateKeyMask) ^ input[i - 1];
}

void Do_XOR(unsigned char* buffer, const unsigned char* data, unsigned int length)
{
    for (unsigned int i = 0; i < length; ++i)
        buffer[i] ^= data[i];
}

} // namespace qvcrypto
