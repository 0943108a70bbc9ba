/*
 * Implements the bounds-checked cursor. Each read first asks fits whether the requested bytes
 * remain after m_offset, and the offset moves only when the read succeeds. The fixed-width
 * integers share the number template. f64 reinterprets the bits of a u64. utf16 copies code units
 * one at a time, and utf8 reuses bytes and then decodes.
 */
#include "Deep_Layer/MobileBufferReader.h"

#include <QtEndian>
#include <cstring>

// An offset out of range is clamped to the end. For example, offset 10 on a 4-byte buffer leaves 0
// bytes, so every read fails.
MobileBufferReader::MobileBufferReader(QByteArrayView buffer, qsizetype offset)
    : m_buffer(buffer), m_offset(offset >= 0 && offset <= buffer.size() ? offset : buffer.size())
{
}

// Negative counts are refused, so skip cannot move backwards; only seek can.
bool MobileBufferReader::fits(qint64 count) const { return count >= 0 && count <= m_buffer.size() - m_offset; }

bool MobileBufferReader::seek(qint64 offset)
{
    // Seeking to exactly size() is allowed and leaves nothing to read.
    if (offset < 0 || offset > m_buffer.size())
        return false;
    m_offset = offset;
    return true;
}

bool MobileBufferReader::skip(qint64 count)
{
    if (!fits(count))
        return false;
    m_offset += count;
    return true;
}

template <typename T>
std::optional<T> MobileBufferReader::number()
{
    if (!fits(sizeof(T)))
        return std::nullopt;
    const T value = qFromLittleEndian<T>(m_buffer.data() + m_offset);
    m_offset += sizeof(T);
    return value;
}

std::optional<qint8> MobileBufferReader::i8() { return number<qint8>(); }
std::optional<quint8> MobileBufferReader::u8() { return number<quint8>(); }
std::optional<qint16> MobileBufferReader::i16() { return number<qint16>(); }
std::optional<quint16> MobileBufferReader::u16() { return number<quint16>(); }
std::optional<qint32> MobileBufferReader::i32() { return number<qint32>(); }
std::optional<quint32> MobileBufferReader::u32() { return number<quint32>(); }

std::optional<double> MobileBufferReader::f64()
{
    const auto bits = number<quint64>();
    if (!bits)
        return std::nullopt;
    double value;
    // The u64 bits are copied unchanged into the double, so the file's bytes are taken as an
    // IEEE-754 value.
    std::memcpy(&value, &*bits, sizeof value);
    return value;
}

std::optional<QByteArray> MobileBufferReader::bytes(qint64 count)
{
    if (!fits(count))
        return std::nullopt;
    QByteArray value(m_buffer.data() + m_offset, count);
    m_offset += count;
    return value;
}

std::optional<QString> MobileBufferReader::utf16(qint64 count)
{
    // The negative test comes before the multiplication, so a negative count never reaches fits as
    // a negative byte count.
    if (count < 0 || !fits(count * 2))
        return std::nullopt;
    QString text(count, Qt::Uninitialized);
    for (qint64 index = 0; index < count; ++index)
        text[index] = QChar(qFromLittleEndian<quint16>(m_buffer.data() + m_offset + index * 2));
    m_offset += count * 2;
    return text;
}

std::optional<QString> MobileBufferReader::utf8(qint64 count)
{
    const auto raw = bytes(count);
    if (!raw)
        return std::nullopt;
    return QString::fromUtf8(*raw);
}
