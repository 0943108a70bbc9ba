#pragma once

#include "Deep_Layer/MobileDbFileFlag.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class MobileBufferReader;
class MobileDbFileInfoModel;
class StuffBaseModel;
class StuffCurveModel;
class StuffTableModel;

// Reads one mobile DB file (packed files are unpacked first) into a table or curve model.
// Every read stays inside the file: the head area (title, column titles, extension items) ends
// at the first item that does not fit, and the records, which have their own area, end at the
// first record that does not fit; the model keeps what was read. A file whose field descriptors
// do not fit gives no model, and so does one whose record count could not be honoured without a
// huge allocation: records that take no bytes outnumbering the bytes after the head, or more
// than kMaxCells values (a record without fields counts as one). Made for one reply; one thread
// at a time.
class MobileDbFileProcessor
{
public:
    static constexpr qint64 kMaxCells = 1 << 18;

    // A field descriptor's kinds (bits 12-14 of its word).
    enum Kind { Text = 0, Packed = 1, Integer = 2, Short = 3, Double = 5, IntegerArray = 6, Block = 7 };
    static constexpr double NoValue = 4294967295.0;

    // A table for a "tb" tag, a curve for "cv", nothing for another tag or below 28 bytes.
    std::shared_ptr<StuffBaseModel> parseBuffer(QByteArrayView bytes);
    // The file last given to parseBuffer as a table or a curve.
    std::shared_ptr<StuffTableModel> StuffTableData() const;
    std::shared_ptr<StuffCurveModel> StuffCurveData() const;

    const MobileDbFileFlag& dbFile() const { return m_pDbFile; }

    // A table cell: its text with the unit of the state byte's high half; colour = low half.
    static QString convertFieldString(int kind, QByteArrayView value, std::uint8_t state, std::int32_t* color);
    static QString convertFieldQVlong(std::uint32_t word);
    static QString unitOfState(std::uint8_t state);
    // Packed minute times become yyMMddhhmm numbers; times in that form already stay.
    static qint64 ConvertNewTimeToOldFormat(qint64 value);
    static bool isOldMinuteTime(qint64 value);

private:
    struct Field
    {
        quint16 id;
        int kind;
        quint8 width;
    };

    static Field fieldOf(quint16 word, quint8 width = 0);
    bool readFields();
    std::optional<qint64> recordCountToRead(bool withState) const;

    void readTableTitles(MobileBufferReader& reader, StuffTableModel& table) const;
    void readTableExtension(MobileBufferReader& reader, StuffTableModel& table) const;
    void readTableRecords(StuffTableModel& table, qint64 count) const;
    bool readCurveItem(MobileBufferReader& reader, StuffCurveModel& curve, MobileDbFileInfoModel& info) const;
    bool readCurveBlock(MobileBufferReader& reader, StuffCurveModel& curve) const;
    void readCurveRecords(StuffCurveModel& curve, MobileDbFileInfoModel& info, qint64 count) const;

    MobileDbFileFlag m_pDbFile;
    QList<Field> m_fields;
};
