#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The record stream decompressor: a big-endian u32 output length n, a flag byte, the first
// output byte, then tokens (literal pairs and runs) until n bytes are written.
// Returns n with output holding the n bytes, or 0 when the stream is refused: n negative or
// above the cap, a read past the input, a token writing past n + 1, or input left unread.
class Unzip3LC
{
public:
    // No stream may expand past 64 MiB, nor more than the longest run a count pair can code
    // (0x7FFF bytes) per two input bytes.
    static constexpr qint64 kMaxOutput = 64 * 1024 * 1024;
    static constexpr qint64 kMaxExpansion = 0x4000;

    static qint64 decompress(QByteArrayView stream, QByteArray* output);
};
