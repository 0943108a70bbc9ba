#pragma once

#include <cstdint>

// MD5 message digest (RFC 1321) for the packet crypto functions.
namespace qvcrypto {

// Running digest state; plain data so callers keep it on the stack.
struct qv_MD5_CTX {
    std::uint32_t state[4];
    std::uint64_t byteCount;
    unsigned char buffer[64];
};

void qv_MD5Init(qv_MD5_CTX* context);
void qv_MD5Update(qv_MD5_CTX* context, const unsigned char* input, unsigned int length);
// Writes the 16-byte digest and wipes the context.
void qv_MD5Final(unsigned char digest[16], qv_MD5_CTX* context);
// Finishes the digest and writes it as 32 lower-case hexadecimal characters and a zero byte.
void qv_MD5End(qv_MD5_CTX* context, char text[33]);

} // namespace qvcrypto
