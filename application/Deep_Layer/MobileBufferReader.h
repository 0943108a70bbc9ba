#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// A little-endian cursor over one buffer of the mobile protocol. Every read first checks that
// its bytes lie inside the buffer; a read that does not fit gives nothing and leaves the cursor
// where it was, so the caller stops and keeps what it read before.
class MobileBufferReader
{
public:
    explicit MobileBufferReader(QByteArrayView buffer, qsizetype offset = 0);

    qsizetype offset() const { return m_offset; }
    qsizetype size() const { return m_buffer.size(); }
    // Whether count more bytes lie inside the buffer.
    bool fits(qint64 count) const;
    bool seek(qint64 offset);
    bool skip(qint64 count);

    std::optional<qint8> i8();
    std::optional<quint8> u8();
    std::optional<qint16> i16();
    std::optional<quint16> u16();
    std::optional<qint32> i32();
    std::optional<quint32> u32();
    std::optional<double> f64();
    std::optional<QByteArray> bytes(qint64 count);
    // count UTF-16 code units.
    std::optional<QString> utf16(qint64 count);
    std::optional<QString> utf8(qint64 count);

private:
    template <typename T>
    std::optional<T> number();

    QByteArrayView m_buffer;
    qsizetype m_offset;
};
