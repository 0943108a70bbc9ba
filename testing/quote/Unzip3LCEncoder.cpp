/*
 * Builds Unzip3LC streams for tests: a six-byte header, then tokens whose flag bits are packed top
 * bit first into flag bytes set among the data bytes. A literal pair is flag 0 and two bytes. A
 * run of the current byte is 11 and a length. A new run is 10, its byte and a length. encode tries
 * a run of the current byte first, then a new run, then a literal pair.
 */
#include "quote/Unzip3LCEncoder.h"

#include <QtEndian>

// Bytes 0-3 hold the length big-endian, byte 4 is the first flag byte and byte 5 the first data
// byte, which also starts the run.
Unzip3LCEncoder::Unzip3LCEncoder(quint32 declaredLength, char firstByte) : m_stream(6, '\0'), m_run(firstByte)
{
    qToBigEndian(declaredLength, m_stream.data());
    m_stream[5] = firstByte;
}

void Unzip3LCEncoder::literalPair(char first, char second)
{
    putBit(false);
    m_stream += first;
    m_stream += second;
    m_run = second;
}

void Unzip3LCEncoder::run(qint64 count)
{
    putBits(0b11, 2);
    putLength(count);
}

void Unzip3LCEncoder::runOf(char value, qint64 count)
{
    putBits(0b10, 2);
    m_stream += value;
    m_run = value;
    putLength(count);
}

void Unzip3LCEncoder::putBit(bool bit)
{
    if (bit)
        m_stream[m_flagAt] = char(quint8(m_stream[m_flagAt]) | (0x80 >> m_bitsUsed));
    if (++m_bitsUsed == 8) {
        m_flagAt = m_stream.size();
        m_stream += '\0';
        m_bitsUsed = 0;
    }
}

void Unzip3LCEncoder::putBits(int value, int count)
{
    for (int bit = count - 1; bit >= 0; --bit)
        putBit((value >> bit) & 1);
}

void Unzip3LCEncoder::putLength(qint64 count)
{
    // A prefix code: 1 is 0, 2-4 is 1 and two bits, 5-8 is 1110 and 9-11 is 1111, each followed by
    // two bits, and 111111 escapes to counts; 7 gives 1110 10.
    if (count == 1) {
        putBit(false);
    } else if (count <= 4) {
        putBit(true);
        putBits(int(count - 2), 2);
    } else if (count <= 8) {
        putBits(0b1110, 4);
        putBits(int(count - 5), 2);
    } else if (count <= 11) {
        putBits(0b1111, 4);
        putBits(int(count - 9), 2);
    } else {
        putBits(0b111111, 6);
        qint64 rest = count - 12;
        for (; rest >= 0x7FFF; rest -= 0x7FFF)
            putCount(0x7FFF);
        putCount(int(rest));
    }
}

void Unzip3LCEncoder::putCount(int count)
{
    // Counts below 0x80 take one byte, larger ones two with the top bit set: 300 gives 0x81 0x2C.
    if (count < 0x80) {
        m_stream += char(count);
        return;
    }
    m_stream += char(0x80 | (count >> 8));
    m_stream += char(count & 0xFF);
}

namespace {
qsizetype repeats(QByteArrayView data, qsizetype from, char value)
{
    qsizetype end = from;
    while (end < data.size() && data[end] == value)
        ++end;
    return end - from;
}
}

QByteArray Unzip3LCEncoder::encode(QByteArrayView data)
{
    Unzip3LCEncoder encoder(quint32(data.size()), data.isEmpty() ? '\0' : data[0]);
    qsizetype index = 1;
    while (index < data.size()) {
        if (const qsizetype same = repeats(data, index, encoder.m_run)) {
            encoder.run(same);
            index += same;
        } else if (const qsizetype more = repeats(data, index + 1, data[index])) {
            encoder.runOf(data[index], more);
            index += 1 + more;
        } else {
            encoder.literalPair(data[index], index + 1 < data.size() ? data[index + 1] : '\0');
            index += 2;
        }
    }
    return encoder.stream();
}
