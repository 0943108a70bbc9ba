#pragma once

// MD5 digests of packets, as raw bytes or as hexadecimal text.
namespace qvcrypto {

// Packet digests cover at most this many leading bytes.
constexpr unsigned int kPacketDigestLimit = 65535;

// MD5 of the first min(length, 65535) bytes.
bool Rx_DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16]);
bool DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16]);

// MD5 of all the data as 32 lower-case hexadecimal characters and a zero byte; textLength gets 32.
int R_DigestBlock32(char text[33], unsigned int* textLength, const unsigned char* data, unsigned int length);
bool Rx_DigestPacket32(const unsigned char* data, unsigned int length, char text[33]);

} // namespace qvcrypto
