#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Frames a payload for the quote server: four 0xFD, the length as 8 lower-case hex characters,
// one zero byte, the payload. Appends to dataOut and answers true; appends nothing and answers
// false for an empty payload, a missing output or a payload too long for 8 hex digits.
bool makeTcpPacket(QByteArrayView payload, QByteArray* dataOut);
