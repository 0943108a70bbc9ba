/*
 * Computes the CRC-16 with a 256-entry table built at compile time, so TL_crc16 handles a whole
 * byte per step and gives the same result as shifting bit by bit.
 */
#include "util/TLCrc16.h"

#include <array>

namespace pendrel {

namespace {

constexpr unsigned short kPolynomial = 0x1021;

constexpr std::array<unsigned short, 256> MakeTable() {
  std::array<unsigned short, 256> table{};
  for (unsigned int index = 0; index < 256; ++index) {
    // The index starts in the high byte. For index 1, seven shifts take 0x100 to 0x8000, the
    // eighth gives 0x11021, and the cast below keeps 0x1021.
    unsigned int crc = index << 8;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) != 0 ? (crc << 1) ^ kPolynomial : crc << 1;
    table[index] = static_cast<unsigned short>(crc);
  }
  return table;
}

constexpr std::array<unsigned short, 256> crctab = MakeTable();

}  // namespace

unsigned short TL_crc16(unsigned short crc, const unsigned char* data, unsigned int length) {
  for (unsigned int i = 0; i < length; ++i)
    crc = static_cast<unsigned short>((crc << 8) ^ crctab[((crc >> 8) ^ data[i]) & 0xFF]);
  return crc;
}

}  // namespace pendrel
