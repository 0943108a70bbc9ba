#pragma once
// CRC-16 with polynomial 0x1021, most significant bit first, no reflection and no final XOR.
// From start value 0 it is CRC-16/XMODEM (the archive's object frames); from 0xFFFF it is
// CRC-16/IBM-3740. Pure function.

namespace pendrel {

// The CRC after length bytes of data, continued from crc; length 0 returns crc.
unsigned short TL_crc16(unsigned short crc, const unsigned char* data, unsigned int length);

}  // namespace pendrel
