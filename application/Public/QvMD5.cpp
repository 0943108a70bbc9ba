/*
 * Computes MD5 digests in three steps. Init sets the state, Update buffers input and runs
 * transform on each full 64-byte block, and Final pads the message, appends its bit length and
 * writes the state out little-endian. Between calls the context carries the four state words, the
 * total byte count and a partial block, so Update may run any number of times between Init and
 * Final. End wraps Final and writes hex text. Final zeroes the context, so it must be initialised
 * again before reuse.
 */
#include "Public/QvMD5.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace qvcrypto {
namespace {

// K[i] is the integer part of 2^32 * |sin(i + 1)|.
const std::array<std::uint32_t, 64>& sineTable()
{
    // The lambda runs once, on the first call, because this is a function-local static; later
    // calls reuse the table.
    static const std::array<std::uint32_t, 64> table = [] {
        std::array<std::uint32_t, 64> t{};
        for (int i = 0; i < 64; ++i)
            t[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        return t;
    }();
    return table;
}

// Rotation amounts, indexed by round (i / 16) and by step within the round (i % 4).
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t readLittleEndian(const unsigned char* p)
{
    // p[0] is the lowest byte, so the bytes 01 02 03 04 read as 0x04030201.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void writeLittleEndian(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Mixes one 64-byte block into the state over 64 steps in four rounds of 16; each round has its
// own function f and its own order g for picking message words.
void transform(std::uint32_t state[4], const unsigned char block[64])
{
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = readLittleEndian(block + 4 * i);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        std::uint32_t f;
        int g;
        switch (round) {
        case 0: f = (b & c) | (~b & d); g = i; break;
        // For example, i = 17 gives g = (85 + 1) % 16 = 6.
        case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
        }
        const std::uint32_t rotated = std::rotl(a + f + sineTable()[i] + words[g], kShifts[round][i % 4]);
        // Shifts the registers one place: a, d and c take the older values, and only b receives
        // the new sum.
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Adding the block's result to the previous state chains each block on all earlier ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void qv_MD5Init(qv_MD5_CTX* context)
{
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->byteCount = 0;
}

void qv_MD5Update(qv_MD5_CTX* context, const unsigned char* input, unsigned int length)
{
    // Counts the bytes still waiting in the buffer from earlier calls; after a total of 70 bytes,
    // used is 6.
    unsigned int used = static_cast<unsigned int>(context->byteCount % 64);
    // The total grows before the loop, so Final later sees the full length including this call.
    context->byteCount += length;
    while (length > 0) {
        // Fills the buffer only up to 64 bytes. With used = 6 and length = 100, it takes 58,
        // transforms the block, then buffers the remaining 42.
        const unsigned int take = std::min(64 - used, length);
        std::memcpy(context->buffer + used, input, take);
        used += take;
        input += take;
        length -= take;
        if (used == 64) {
            transform(context->state, context->buffer);
            used = 0;
        }
    }
}

void qv_MD5Final(unsigned char digest[16], qv_MD5_CTX* context)
{
    const std::uint64_t bitCount = context->byteCount * 8;
    const unsigned int used = static_cast<unsigned int>(context->byteCount % 64);
    unsigned char padding[72] = {0x80};
    // Pads so that 8 length bytes end a block. With used = 10, 46 bytes leave 56 in the block.
    // With used = 60, 60 bytes reach 120, and the length then ends a second block. The 72-byte
    // array covers the largest case, 64 bytes at used = 56.
    const unsigned int padLength = (used < 56 ? 56 : 120) - used;
    // This call also adds the padding to byteCount, but bitCount was taken beforehand, so the
    // encoded length stays that of the message alone.
    qv_MD5Update(context, padding, padLength);
    unsigned char lengthBytes[8];
    writeLittleEndian(lengthBytes, static_cast<std::uint32_t>(bitCount));
    writeLittleEndian(lengthBytes + 4, static_cast<std::uint32_t>(bitCount >> 32));
    qv_MD5Update(context, lengthBytes, 8);
    for (int i = 0; i < 4; ++i)
        writeLittleEndian(digest + 4 * i, context->state[i]);
    // After this the context holds only zeros and must be initialised again before any further
    // use.
    std::memset(context, 0, sizeof *context);
}

void qv_MD5End(qv_MD5_CTX* context, char text[33])
{
    static const char kHex[] = "0123456789abcdef";
    unsigned char digest[16];
    qv_MD5Final(digest, context);
    for (int i = 0; i < 16; ++i) {
        // Writes the high nibble first, so the byte 0x3a becomes "3a".
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    text[32] = '\0';
}

} // namespace qvcrypto
