/*
 * Runs DES over whole packets: PacketDes works block by block in ECB mode, Packet3Des chains three
 * PacketDes passes through a scratch buffer, and SDes_CBC runs three-key triple DES with CBC
 * chaining, all resting on the block and key-schedule helpers of Des.h.
 */
#include "Public/PacketDes.h"

#include "Public/Des.h"

#include <cstring>
#include <vector>

namespace qvcrypto {

void PacketDes(const unsigned char* input, unsigned char* output, unsigned int* length,
               const unsigned char key[8], int decipher)
{
    const DesSchedule schedule = desKeySchedule(key, decipher != 0);
    // Rounds down to whole blocks: a length of 21 gives 16, leaving 5 bytes for the padded last
    // block.
    const unsigned int whole = *length / 8 * 8;
    for (unsigned int offset = 0; offset < whole; offset += 8)
        desStoreBlock(desCryptBlock(desLoadBlock(input + offset), schedule), output + offset);
    if (decipher || whole == *length)
        return;
    // The tail is copied into zeroed bytes so that a partial block can be read in full, and 21
    // bytes become 24.
    unsigned char last[8] = {};
    std::memcpy(last, input + whole, *length - whole);
    desStoreBlock(desCryptBlock(desLoadBlock(last), schedule), output + whole);
    *length = whole + 8;
}

void Packet3Des(const unsigned char* input, unsigned char* output, unsigned int* length,
                const unsigned char key1[8], const unsigned char key2[8], int decipher)
{
    // Deciphering covers whole blocks only, so the output never receives more than the input length.
    unsigned int working = decipher ? *length / 8 * 8 : *length;
    // The eight spare bytes hold the zero padding that the first enciphering pass may add.
    std::vector<unsigned char> scratch(std::size_t(*length) + 8);
    // The middle pass runs the other way, deciphering when the outer passes encipher.
    const int inner = decipher ? 0 : 1;
    PacketDes(input, scratch.data(), &working, key1, decipher);
    PacketDes(scratch.data(), scratch.data(), &working, key2, inner);
    PacketDes(scratch.data(), output, &working, key1, decipher);
    if (!decipher)
        *length = working;
}

void SPacket3Des(const unsigned char* input, unsigned char* output, unsigned int* length,
                 const unsigned char key1[8], const unsigned char key2[8], int decipher)
{
    Packet3Des(input, output, length, key1, key2, decipher);
}

int SDes_CBC(unsigned char* output, const unsigned char* input, unsigned int length,
             const unsigned char key[24], const unsigned char iv[8], int flag)
{
    if (length % 8 != 0)
        return kDesStatusLength;
    const bool decipher = flag != 0;
    // Deciphering runs the three keys backwards: D(K3) E(K2) D(K1).
    const DesSchedule first = desKeySchedule(key + (decipher ? 16 : 0), decipher);
    const DesSchedule second = desKeySchedule(key + 8, !decipher);
    const DesSchedule third = desKeySchedule(key + (decipher ? 0 : 16), decipher);
    std::uint64_t chain = desLoadBlock(iv);
    for (unsigned int offset = 0; offset < length; offset += 8) {
        const std::uint64_t in = desLoadBlock(input + offset);
        const std::uint64_t text = decipher ? in : in ^ chain;
        std::uint64_t out = desCryptBlock(desCryptBlock(desCryptBlock(text, first), second), third);
        if (decipher)
            out ^= chain;
        // Either way the next block chains on the ciphertext: the input when deciphering, the
        // output when enciphering.
        chain = decipher ? in : out;
        desStoreBlock(out, output + offset);
    }
    return kDesStatusOk;
}

} // namespace qvcrypto
