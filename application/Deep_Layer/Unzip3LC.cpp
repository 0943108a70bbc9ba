/*
 * Decodes the record stream. Once the length prologue passes the caps, a StreamDecoder takes flag
 * bits that choose between literal byte pairs and runs of one byte. It writes into a buffer one
 * byte longer than the declared length. decompress keeps the result only when decoding ends with
 * every input byte read; the spare byte lets a last token end one past the length and is cut off.
 */
#include "Deep_Layer/Unzip3LC.h"

#include <QtEndian>
#include <cstring>
#include <optional>

namespace {
constexpr qsizetype kPrologue = 6;

// Decoder state over one stream; every read and write is bounds-checked.
class StreamDecoder
{
public:
    StreamDecoder(QByteArrayView stream, qint64 length) : m_in(stream), m_length(length)
    {
        // The spare byte: the first output byte is stored even for a declared length of 0, and a
        // last pair or run may end one byte past the length.
        m_out.resize(length + 1, '\0');
        m_flags = static_cast<quint8>(stream[4]);
        m_run = static_cast<char>(stream[5]);
        m_out[0] = m_run;
    }

    bool decode()
    {
        // Lengths 0 and 1 need no tokens, as the first byte is already written; the input must
        // then end with the prologue for consumedAll to hold.
        if (m_length <= 1)
            return true;
        while (m_written < m_length) {
            auto bit = takeBit();
            if (!bit || !(*bit ? run() : literalPair()))
                return false;
        }
        return true;
    }

    bool consumedAll() const { return m_pos == m_in.size(); }
    QByteArray takeOutput()
    {
        m_out.truncate(m_length);
        return std::move(m_out);
    }

private:
    std::optional<bool> takeBit()
    {
        // Flags go from the high bit down. Taking the eighth bit reads the next flag byte at once,
        // before the data bytes of the token that bit starts.
        const bool bit = m_flags & 0x80;
        if (--m_bitsLeft == 0) {
            auto next = takeByte();
            if (!next)
                return std::nullopt;
            m_flags = static_cast<quint8>(*next);
            m_bitsLeft = 8;
        } else {
            m_flags = static_cast<quint8>(m_flags << 1);
        }
        return bit;
    }

    std::optional<char> takeByte()
    {
        if (m_pos >= m_in.size())
            return std::nullopt;
        return m_in[m_pos++];
    }

    bool write(char value, qint64 count)
    {
        // With length 4, after the first byte two pairs write bytes 1 to 4 and end at 5 = m_length
        // + 1, which passes; takeOutput drops the fifth byte.
        if (count > m_length + 1 - m_written)
            return false;
        std::memset(m_out.data() + m_written, value, count);
        m_written += count;
        return true;
    }

    bool literalPair()
    {
        auto first = takeByte();
        auto second = first ? takeByte() : std::nullopt;
        if (!second)
            return false;
        m_run = *second;
        return write(*first, 1) && write(*second, 1);
    }

    bool run()
    {
        auto reuse = takeBit();
        if (!reuse)
            return false;
        // A 0 bit brings a new byte, written once and then repeated; a 1 bit repeats the last byte
        // of the previous token, so a new-byte run writes count + 1 bytes.
        if (!*reuse) {
            auto value = takeByte();
            if (!value || !write(*value, 1))
                return false;
            m_run = *value;
        }
        auto count = runLength();
        return count && write(m_run, *count);
    }

    std::optional<qint64> bits(int count)
    {
        qint64 value = 0;
        for (int i = 0; i < count; ++i) {
            auto bit = takeBit();
            if (!bit)
                return std::nullopt;
            value = value * 2 + (*bit ? 1 : 0);
        }
        return value;
    }

    // 0 -> 1; 1 de -> 2..4; 1 11 0 gh -> 5..8; 1 11 1 gh -> 9..11; 1 11 1 11 -> 12 + counts.
    std::optional<qint64> runLength()
    {
        // Traced: bits 1 10 give 2 + 2 = 4; 1 11 0 01 give 5 + 1 = 6; 1 11 1 10 give 9 + 2 = 11.
        auto first = bits(1);
        if (!first || *first == 0)
            return first ? std::optional<qint64>(1) : std::nullopt;
        auto de = bits(2);
        if (!de || *de != 3)
            return de ? std::optional<qint64>(2 + *de) : std::nullopt;
        auto wide = bits(1);
        auto gh = wide ? bits(2) : std::nullopt;
        if (!gh)
            return std::nullopt;
        if (*wide == 0)
            return 5 + *gh;
        if (*gh != 3)
            return 9 + *gh;
        return countedLength();
    }

    std::optional<qint64> countedLength()
    {
        // A count of 0x7FFF says another follows: counts 0x7FFF then 5 give 12 + 32767 + 5 =
        // 32784.
        qint64 length = 12;
        for (;;) {
            auto count = takeCount();
            if (!count)
                return std::nullopt;
            length += *count;
            // Past the output there is no point reading on: the run cannot be written.
            if (*count != 0x7FFF || length > m_length + 1)
                return length;
        }
    }

    std::optional<qint64> takeCount()
    {
        auto first = takeByte();
        if (!first)
            return std::nullopt;
        const auto high = static_cast<quint8>(*first);
        // Otherwise the low seven bits are the high byte of a 15-bit count: 0x81 0x02 gives 1 *
        // 256 + 2 = 258.
        if (high < 0x80)
            return high;
        auto second = takeByte();
        if (!second)
            return std::nullopt;
        return (high & 0x7F) * 256 + static_cast<quint8>(*second);
    }

    QByteArrayView m_in;
    qint64 m_length;
    QByteArray m_out;
    qsizetype m_pos = kPrologue;
    qint64 m_written = 1;
    quint8 m_flags = 0;
    int m_bitsLeft = 8;
    char m_run = 0;
};

bool acceptableLength(qint64 length, qsizetype streamSize)
{
    // A 10-byte stream may declare at most 10 * 0x4000 = 163840 bytes.
    return length <= Unzip3LC::kMaxOutput && length <= qint64(streamSize) * Unzip3LC::kMaxExpansion;
}
}

qint64 Unzip3LC::decompress(QByteArrayView stream, QByteArray* output)
{
    if (stream.size() < kPrologue)
        return 0;
    // Read as signed, so a first byte of 0x80 or more makes the length negative and refused.
    const qint32 declared = qFromBigEndian<qint32>(stream.data());
    if (declared < 0 || !acceptableLength(declared, stream.size()))
        return 0;
    StreamDecoder decoder(stream, declared);
    if (!decoder.decode() || !decoder.consumedAll())
        return 0;
    if (output)
        *output = decoder.takeOutput();
    return declared;
}
