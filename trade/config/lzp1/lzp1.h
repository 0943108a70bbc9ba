#pragma once
// The LZP1 family of byte-stream coders. Every stream starts with the uncompressed length N
// (32-bit big-endian); flags are packed eight to a control byte, most significant bit first.
//   Zipup / Unzip    LZP1, a context-predicting coder (65536-entry table of positions);
//   Zipup2 / Unzip2  runs of 0x00 and 0xFF bytes;
//   Zipup3           runs of the byte just seen (the quote servers' record format; no decoder).
// The coders keep no state between calls. Each returns a new buffer from the process heap through
// its out pointer, to be released with FreeMiddle; a result of 0 means failure and hands out
// nothing. Decoders check the stream as they read it: a damaged or truncated stream, or one
// announcing more than LZP1_MAX_LENGTH bytes or more than its bytes can give, is a failure and never a short good result.
// Re-entrant.

#include <cstdint>

// The largest body a trade frame may carry; no decoder expands beyond it.
inline constexpr uint32_t LZP1_MAX_LENGTH = 0x63FFFFF;
// The most output a stream byte can stand for: a match length grows by at most 255 a byte in
// LZP1, a run by at most 32767 every two bytes in the run coder. A stream announcing more than
// its length times this is refused before its output is allocated.
inline constexpr uint32_t LZP1_MAX_RATIO = 256;
inline constexpr uint32_t LZP1_MAX_RUN_RATIO = 16384;

extern "C" {

// Stream length (header included) and the stream in *out; 0 for no input or when memory is
// short. Inputs of 1 to 3 bytes are stored zero-padded to the four bytes every stream begins with.
uint32_t Zipup(const unsigned char* data, uint32_t length, unsigned char** out);
// N and N bytes in *out (8 spare bytes behind them); 0 for N = 0 or a bad stream.
uint32_t Unzip(const unsigned char* stream, uint32_t length, unsigned char** out);
uint32_t Zipup2(const unsigned char* data, uint32_t length, unsigned char** out);
// As Unzip, with 32 spare bytes.
uint32_t Unzip2(const unsigned char* stream, uint32_t length, unsigned char** out);
// Needs at least one input byte.
uint32_t Zipup3(const unsigned char* data, uint32_t length, unsigned char** out);
// Frees *buffer (when not null) and sets it to null.
void FreeMiddle(unsigned char** buffer);
void putul(uint32_t value, unsigned char* destination);
uint32_t getul(const unsigned char* source);

}
