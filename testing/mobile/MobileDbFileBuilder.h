#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Mobile DB files as the mobile server sends them: 6-byte tag, head, field descriptors, the
// head area (title, column titles, extension items) and the records, plain or packed (a u32
// length and an Unzip3LC stream of the records by byte plane). Head fields can be overridden
// to make malformed files. Also the little-endian pieces those areas are made of.
class MobileDbFileBuilder
{
public:
    explicit MobileDbFileBuilder(const QByteArray& tag);

    // kind: bits 12-14 of the field's word.
    MobileDbFileBuilder& field(quint16 id, int kind, quint8 width);
    // Bytes between the descriptors and the records.
    MobileDbFileBuilder& headArea(const QByteArray& bytes);
    // One record's bytes; every record should have the same length.
    MobileDbFileBuilder& record(const QByteArray& bytes);
    MobileDbFileBuilder& setFirstIndex(qint32 value);
    MobileDbFileBuilder& setRecordCount(quint32 value);
    MobileDbFileBuilder& setRecordLength(quint16 value);

    QByteArray build() const;
    // The records packed; the file unpacks to build() followed by 4 zero bytes.
    QByteArray buildPacked() const;

    static quint16 word(quint16 id, int kind);
    static QByteArray u8(quint8 value);
    static QByteArray u16(quint16 value);
    static QByteArray u32(quint32 value);
    static QByteArray f64(double value);
    // UTF-16 little-endian code units, no count.
    static QByteArray units(const QString& text);
    // A u16 count of units, then the units.
    static QByteArray counted(const QString& text);

private:
    QByteArray head() const;
    QByteArray records() const;
    QByteArray planes() const;
    quint16 recordLength() const;

    QByteArray m_tag;
    QList<QByteArray> m_fields;
    QByteArray m_headArea;
    QList<QByteArray> m_records;
    qint32 m_firstIndex = 0;
    std::optional<quint32> m_recordCount;
    std::optional<quint16> m_recordLength;
};
