/*
 * Computes MD5 digests of packets through the qv_MD5 functions; the 16-byte forms stop at
 * kPacketDigestLimit bytes and the text forms cover all the data.
 */
#include "Public/PacketDigest.h"

#include "Public/QvMD5.h"

#include <algorithm>

namespace qvcrypto {
namespace {

// A null pointer is accepted only together with a zero length.
bool validInput(const unsigned char* data, unsigned int length) { return data != nullptr || length == 0; }

} // namespace

bool Rx_DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16])
{
    if (!validInput(data, length) || digest == nullptr)
        return false;
    qv_MD5_CTX context;
    qv_MD5Init(&context);
    // A 70000-byte packet is digested over its first 65535 bytes only.
    qv_MD5Update(&context, data, std::min(length, kPacketDigestLimit));
    qv_MD5Final(digest, &context);
    return true;
}

bool DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16])
{
    return Rx_DigestPacket(data, length, digest);
}

int R_DigestBlock32(char text[33], unsigned int* textLength, const unsigned char* data, unsigned int length)
{
    qv_MD5_CTX context;
    qv_MD5Init(&context);
    qv_MD5Update(&context, data, length);
    qv_MD5End(&context, text);
    *textLength = 32;
    return 0;
}

bool Rx_DigestPacket32(const unsigned char* data, unsigned int length, char text[33])
{
    if (!validInput(data, length) || text == nullptr)
        return false;
    unsigned int textLength = 0;
    // textLength is set but not passed back; only the zero-terminated text is.
    return R_DigestBlock32(text, &textLength, data, length) == 0;
}

} // namespace qvcrypto
