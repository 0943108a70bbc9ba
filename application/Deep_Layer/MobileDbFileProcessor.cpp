/*
 * Turns a mobile DB file, zipped or not, into a table model or a curve model. parseBuffer copies
 * the file into m_pDbFile, reads the field descriptors into m_fields and dispatches by tag. Every
 * later step reads that shared state, and each call replaces it. Both paths read a header area
 * after the descriptors, then fixed-width records from headLength onward. Only fields of kind
 * Short or lower occupy bytes in a record. recordCountToRead caps the record count by the bytes
 * present and by kMaxCells. Each reader stops at the first read that does not fit and keeps the
 * rows and items already read.
 */
#include "Deep_Layer/MobileDbFileProcessor.h"

#include "Deep_Layer/CUnzip.h"
#include "Deep_Layer/MobileBufferReader.h"
#include "Deep_Layer/MobileDbFileInfoModel.h"
#include "Deep_Layer/QVLONG.h"
#include "Deep_Layer/StuffCurveModel.h"
#include "Deep_Layer/StuffTableModel.h"

#include <QVariantList>
#include <QtEndian>
#include <algorithm>
#include <limits>

namespace {
// Bits 12-14 of a descriptor word give the field kind; the remaining bits, including bit 15, give
// the id.
constexpr quint16 kKindBits = 0x7000;
constexpr int kMaxTitleLength = 100;
constexpr int kMaxArrayCount = 100;
constexpr quint16 kTableArrayId = 0x8008;
constexpr quint16 kTechNameId = 0x8202;
constexpr quint16 kCodeId = 4;
constexpr quint16 kHistoryId = 0x8306;
constexpr quint16 kPeriodId = 0x8001;
constexpr quint16 kPeriodArrayId = 0x8002;
constexpr int kArrayPeriod = 14;
constexpr quint16 kTimeId = 1;
constexpr quint16 kNoValueMarkId = 10002;

// The value of a field of any width, zero-extended or cut to T.
template <typename T>
T valueOf(QByteArrayView bytes)
{
    // The field is zero-padded or cut to T, so no sign extension happens. For example, a 2-byte
    // field FF FF read as qint32 gives 65535, and a 4-byte field read as qint16 keeps only its two
    // low bytes.
    char padded[sizeof(T)] = {};
    std::copy_n(bytes.data(), std::min<qsizetype>(bytes.size(), sizeof(T)), padded);
    return qFromLittleEndian<T>(padded);
}

QString textOf(QByteArrayView bytes)
{
    // An odd trailing byte is ignored, and every space is removed, not only the padding.
    return MobileBufferReader(bytes).utf16(bytes.size() / 2).value_or(QString()).remove(QLatin1Char(' '));
}

double packedValue(std::uint32_t word)
{
    const QVLONG value = QVLONG::fromWord(word);
    // A null QVLONG becomes the NoValue marker instead of a number.
    return value.IsNull() ? MobileDbFileProcessor::NoValue : double(value);
}
}

MobileDbFileProcessor::Field MobileDbFileProcessor::fieldOf(quint16 word, quint8 width)
{
    // For example, word 0x2001 with width 4 gives id 0x0001, kind 2, width 4.
    return {quint16(word & ~kKindBits), (word & kKindBits) >> 12, width};
}

std::shared_ptr<StuffBaseModel> MobileDbFileProcessor::parseBuffer(QByteArrayView bytes)
{
    QByteArray unpacked;
    CUnzip unzip;
    // When UnZip fails, the bytes are used as they came. Input under 28 bytes is rejected here.
    if (!m_pDbFile.CopyFromMem(unzip.UnZip(bytes, &unpacked) ? QByteArrayView(unpacked) : bytes))
        return nullptr;
    if (!readFields())
        return nullptr;
    switch (m_pDbFile.GetDbFileType()) {
    case MobileDbFileFlag::Table:
        return StuffTableData();
    case MobileDbFileFlag::Curve:
        return StuffCurveData();
    default:
        return nullptr;
    }
}

bool MobileDbFileProcessor::readFields()
{
    m_fields.clear();
    MobileBufferReader reader(m_pDbFile.data(), MobileDbFileFlag::DescriptorsAt);
    // One check covers all descriptors at 4 bytes each, which makes the dereferences in the loop
    // valid. For example, fieldCount 3 needs bytes 24 to 35.
    if (!reader.fits(qint64(m_pDbFile.fieldCount()) * 4))
        return false;
    for (int index = 0; index < m_pDbFile.fieldCount(); ++index) {
        const quint16 word = *reader.u16();
        const quint8 width = *reader.u8();
        // The fourth descriptor byte is not used.
        reader.skip(1);
        m_fields.append(fieldOf(word, width));
    }
    return true;
}

// Records that consume no bytes cannot be cut short by the file, so it must carry a byte for each.
std::optional<qint64> MobileDbFileProcessor::recordCountToRead(bool withState) const
{
    qint64 width = 0;
    qint64 cells = 0;
    for (const Field& field : m_fields) {
        if (field.kind <= Short) {
            // Table cells carry one state byte after the value; curve cells do not.
            width += field.width + (withState ? 1 : 0);
            ++cells;
        }
    }
    const qint64 declared = m_pDbFile.recordCount();
    const qint64 available = std::max<qint64>(m_pDbFile.data().size() - m_pDbFile.headLength(), 0);
    if (width == 0 && declared > available)
        return std::nullopt;
    // For example, 1000 declared records with 400 bytes after the head and a width of 8 gives
    // min(1000, 50) = 50. With width 0 the divisor is 1.
    const qint64 count = std::min(declared, available / std::max<qint64>(width, 1));
    // Records with no cells still count as one cell each for this limit.
    if (count * std::max<qint64>(cells, 1) > kMaxCells)
        return std::nullopt;
    return count;
}

std::shared_ptr<StuffTableModel> MobileDbFileProcessor::StuffTableData() const
{
    const auto count = recordCountToRead(true);
    if (!count)
        return nullptr;
    auto table = std::make_shared<StuffTableModel>();
    table->setMobileInfo(std::make_shared<MobileDbFileInfoModel>());
    const qint64 fieldCount = m_pDbFile.fieldCount();
    // The header area begins right after the descriptors.
    MobileBufferReader reader(m_pDbFile.data(), MobileDbFileFlag::DescriptorsAt + fieldCount * 4);
    // The row count is the declared count, which can be larger than the number of records read
    // when the file is short.
    table->setRow(std::int32_t(m_pDbFile.recordCount()));
    table->setCol(std::int32_t(fieldCount));
    readTableTitles(reader, *table);
    readTableRecords(*table, *count);
    return table;
}

void MobileDbFileProcessor::readTableTitles(MobileBufferReader& reader, StuffTableModel& table) const
{
    const auto titleLength = reader.u16();
    const auto title = titleLength ? reader.utf16(*titleLength) : std::nullopt;
    // Without a readable title, neither the column titles nor the extension are read.
    if (!title)
        return;
    table.setStrTableTitle(*title);
    const qint64 headLength = m_pDbFile.headLength();
    if (reader.offset() < headLength) {
        for (const Field& column : m_fields) {
            Q_UNUSED(column);
            const auto count = reader.u16();
            if (!count)
                return;
            // A length of 0 or over kMaxTitleLength adds no title and consumes no text, so
            // strColTitleArray can end up with fewer entries than there are columns.
            if (*count < 1 || *count > kMaxTitleLength)
                continue;
            const auto text = reader.utf16(*count);
            if (!text)
                return;
            table.strColTitleArray().append(ColorString(*text, 0));
        }
    }
    if (reader.offset() < headLength)
        readTableExtension(reader, table);
}

void MobileDbFileProcessor::readTableExtension(MobileBufferReader& reader, StuffTableModel& table) const
{
    const auto count = reader.u16();
    // A missing count means no items are read.
    for (int item = 0; count && item < *count; ++item) {
        const auto word = reader.u16();
        if (!word)
            return;
        const Field field = fieldOf(*word);
        // Items of any other kind, and arrays with another id, consume only their word.
        if (field.kind == Text) {
            const auto length = reader.i16();
            const auto text = length ? reader.utf16(*length) : std::nullopt;
            if (!text)
                return;
            table.extStringDict().insert(field.id, *text);
        } else if (field.kind == Integer) {
            const auto value = reader.u32();
            if (!value)
                return;
            table.extIntDict().insert(field.id, qint64(*value));
        } else if (field.kind == IntegerArray && field.id == kTableArrayId) {
            const auto length = reader.u16();
            // The fits check covers the whole array, so the u32 dereferences below are valid.
            if (!length || !reader.fits(qint64(*length) * 4))
                return;
            QVariantList values;
            for (int index = 0; index < *length; ++index)
                values.append(qint64(*reader.u32()));
            table.extStringDict().insert(field.id, values);
        }
    }
}

void MobileDbFileProcessor::readTableRecords(StuffTableModel& table, qint64 count) const
{
    MobileBufferReader reader(m_pDbFile.data());
    // A headLength past the data yields a table with no rows.
    if (!reader.seek(m_pDbFile.headLength()))
        return;
    for (qint64 index = 0; index < count; ++index) {
        StuffTableModel::Row row;
        for (const Field& field : m_fields) {
            if (field.kind > Short)
                continue;
            const auto value = reader.bytes(field.width);
            const auto state = reader.u8();
            // A short value or state ends the reading, dropping the partial row while keeping the
            // full rows already appended.
            if (!value || !state)
                return;
            std::int32_t color = 0;
            const QString text = convertFieldString(field.kind, *value, *state, &color);
            row.insert(field.id, ColorString(text, color));
        }
        table.bodyTextArray().append(row);
    }
}

QString MobileDbFileProcessor::convertFieldString(int kind, QByteArrayView value, std::uint8_t state,
                                                  std::int32_t* color)
{
    QString text;
    if (kind == Text)
        text = textOf(value);
    else if (kind == Packed)
        text = convertFieldQVlong(valueOf<quint32>(value));
    else if (kind == Integer)
        text = QString::number(valueOf<qint32>(value));
    else if (kind == Short)
        text = QString::number(valueOf<qint16>(value));
    if (color)
        *color = state & 0x0F;
    return text + unitOfState(state);
}

QString MobileDbFileProcessor::convertFieldQVlong(std::uint32_t word)
{
    const QVLONG value = QVLONG::fromWord(word);
    if (value.IsNull())
        return QStringLiteral("--");
    // Decimals come from bits 28-30 only when bit 31 is set. For example, a top nibble of 0xA
    // gives 2 decimals.
    const int decimals = (word & 0x80000000u) ? int((word >> 28) & 0x7) : 0;
    return QString::number(double(value), 'f', decimals);
}

QString MobileDbFileProcessor::unitOfState(std::uint8_t state)
{
    // Only high nibbles 1 to 4 add a suffix.
    switch (state >> 4) {
    case 1:
        return QStringLiteral("万手");
    case 2:
        return QStringLiteral("%");
    case 3:
        return QStringLiteral("亿");
    case 4:
        return QStringLiteral("万");
    default:
        return {};
    }
}

std::shared_ptr<StuffCurveModel> MobileDbFileProcessor::StuffCurveData() const
{
    const qint64 record = m_pDbFile.recordCount();
    const std::int32_t firstIndex = m_pDbFile.firstIndex();
    const auto records = recordCountToRead(false);
    // Returns null when no records are declared, there are no fields, the first index is negative
    // or recordCountToRead refuses the file.
    if (record < 1 || m_fields.isEmpty() || firstIndex < 0 || !records)
        return nullptr;
    auto curve = std::make_shared<StuffCurveModel>();
    auto info = std::make_shared<MobileDbFileInfoModel>();
    curve->setMobileInfo(info);
    MobileBufferReader reader(m_pDbFile.data(), MobileDbFileFlag::DescriptorsAt + qint64(m_pDbFile.fieldCount()) * 4);
    const auto count = reader.u16();
    for (int item = 0; count && item < *count; ++item) {
        // The first failing item ends the header items, but the records are still read.
        if (!readCurveItem(reader, *curve, *info))
            break;
    }
    curve->setFirstIndex(firstIndex);
    // recordCount is a u32, so it is clamped to the largest int32.
    curve->setRecord(std::int32_t(std::min<qint64>(record, std::numeric_limits<std::int32_t>::max())));
    // This depends on nPeriod, which the header items just read may have set, so those items must
    // come first.
    curve->extDataDict().insert(kNoValueMarkId, info->nPeriod() >= 6 ? NoValue : 0.0);
    if (firstIndex != 0)
        info->setBSave(false);
    info->setNRecordSum(curve->record());
    readCurveRecords(*curve, *info, *records);
    return curve;
}

bool MobileDbFileProcessor::readCurveItem(MobileBufferReader& reader, StuffCurveModel& curve,
                                          MobileDbFileInfoModel& info) const
{
    // Kept so that a Block item can be re-read from its own word.
    const qsizetype start = reader.offset();
    const auto word = reader.u16();
    if (!word)
        return false;
    const Field field = fieldOf(*word);
    auto& values = curve.extDataDict();
    switch (field.kind) {
    case Text: {
        const auto length = reader.i16();
        const auto text = length ? reader.utf16(*length) : std::nullopt;
        if (!text)
            return false;
        values.insert(field.id, *text);
        if (field.id == kTechNameId && !text->isEmpty())
            info.setStrTechName(*text);
        if (field.id == kCodeId)
            info.setStrCode(*text);
        return true;
    }
    case Packed: {
        const auto value = reader.u32();
        if (value)
            values.insert(field.id, packedValue(*value));
        return value.has_value();
    }
    case Integer: {
        const auto value = reader.u32();
        if (!value)
            return false;
        values.insert(field.id, qint64(*value));
        if (field.id == kHistoryId)
            info.setNHistoryData(std::int32_t(*value));
        if (field.id == kPeriodId)
            info.setNPeriod(std::int32_t(*value));
        return true;
    }
    case Short: {
        const auto value = reader.i16();
        if (value)
            values.insert(field.id, *value);
        return value.has_value();
    }
    case Double: {
        const auto value = reader.f64();
        if (value)
            values.insert(field.id, *value);
        return value.has_value();
    }
    case IntegerArray: {
        const auto length = reader.i16();
        if (!length)
            return false;
        // A length outside 1..kMaxArrayCount stores nothing and returns true without moving past
        // the array's values.
        if (*length < 1 || *length > kMaxArrayCount)
            return true;
        if (!reader.fits(qint64(*length) * 4))
            return false;
        QVariantList array;
        for (int index = 0; index < *length; ++index)
            array.append(qint64(*reader.u32()));
        values.insert(field.id, array);
        // Reading the period array overrides any earlier period integer.
        if (field.id == kPeriodArrayId)
            info.setNPeriod(kArrayPeriod);
        return true;
    }
    case Block:
        // The block layout counts from the item word, so the cursor goes back to it.
        reader.seek(start);
        return readCurveBlock(reader, curve);
    default:
        // Unknown kinds consume only their word and let reading go on.
        return true;
    }
}

// A block: i16 length L at +2 (the next item starts at +2+L, or +2 when L is not above 0); when
// +4 holds 1, +6 holds 0 and the i16 sub-item count S at +8 is above 0, the i16 value count C
// is at +10 and S sub-items follow from +12.
bool MobileDbFileProcessor::readCurveBlock(MobileBufferReader& reader, StuffCurveModel& curve) const
{
    const qsizetype start = reader.offset();
    // The scan uses a copy, so the outer reader moves only to next.
    MobileBufferReader block(reader);
    block.skip(2);
    const auto length = block.i16();
    if (!length)
        return false;
    // For example, start 100 with L 20 gives next 122; with L -5, next is 102.
    const qint64 next = start + 2 + std::max<qint64>(*length, 0);
    const auto one = block.u16();
    const auto zero = block.u16();
    const auto subItems = block.i16();
    const auto valueCount = block.i16();
    // An empty optional never equals 1 or 0 and is never above 0, so a block too short for its
    // head reads no sub-items.
    if (one == 1 && zero == 0 && subItems > 0 && valueCount) {
        const qint64 count = std::max<qint64>(*valueCount, 0);
        for (int item = 0; item < *subItems; ++item) {
            const auto word = block.u16();
            if (!word)
                break;
            const Field field = fieldOf(*word);
            const bool times = field.kind == Integer && field.id == kTimeId;
            const bool prices = field.kind == Packed
                && (field.id == 454 || field.id == 455 || field.id == 456 || field.id == 463);
            // Sub-items that are neither times nor the listed prices consume only their word.
            if (!times && !prices)
                continue;
            // Each kept sub-item needs count u32 values; this check makes the dereferences valid.
            if (!block.fits(count * 4))
                break;
            QVariantList array;
            for (qint64 index = 0; index < count; ++index) {
                const quint32 value = *block.u32();
                array.append(times ? QVariant(qint64(qint32(value))) : QVariant(double(QVLONG::fromWord(value))));
            }
            curve.extDataDict().insert(field.id, array);
        }
    }
    // Returns false when the block claims to run past the buffer, which ends the header items.
    return reader.seek(next) && next <= reader.size();
}

void MobileDbFileProcessor::readCurveRecords(StuffCurveModel& curve, MobileDbFileInfoModel& info, qint64 count) const
{
    MobileBufferReader reader(m_pDbFile.data());
    if (!reader.seek(m_pDbFile.headLength()))
        return;
    // With the default nPeriod of -1, times are converted.
    const bool convertsTime = info.nPeriod() < 5 || info.nPeriod() >= 8;
    for (qint64 index = 0; index < count; ++index) {
        StuffCurveModel::Row row;
        for (const Field& field : m_fields) {
            if (field.kind > Short)
                continue;
            const auto value = reader.bytes(field.width);
            // A short record ends the reading, keeping the full rows already appended.
            if (!value)
                return;
            if (field.kind == Text) {
                row.insert(field.id, textOf(*value));
            } else if (field.kind == Packed) {
                row.insert(field.id, packedValue(valueOf<quint32>(*value)));
            } else if (field.kind == Short) {
                row.insert(field.id, valueOf<qint16>(*value));
            } else if (field.id == kTimeId && convertsTime) {
                const qint64 stored = valueOf<qint32>(*value);
                const qint64 converted = ConvertNewTimeToOldFormat(stored);
                // Any changed time marks the whole curve as using the new time type.
                if (converted != stored)
                    curve.setBUseingNewTimeType(true);
                row.insert(field.id, double(converted));
            } else {
                row.insert(field.id, double(valueOf<qint32>(*value)));
            }
        }
        curve.bodyDataArray().append(row);
    }
}

bool MobileDbFileProcessor::isOldMinuteTime(qint64 value)
{
    // A value is left unchanged only when it is above 1400000000 and has bit 29 or bit 30 set.
    return value > 1400000000 && (quint32(value) & ((1u << 29) | (1u << 30)));
}

qint64 MobileDbFileProcessor::ConvertNewTimeToOldFormat(qint64 value)
{
    if (isOldMinuteTime(value))
        return value;
    const quint32 bits = quint32(value);
    // The value is built from bit fields. For example, bits 20-27 = 114, 16-19 = 3, 11-15 = 5,
    // 6-10 = 9 and 0-5 = 30 give 24×10^8 + 3×10^6 + 5×10^4 + 900 + 30 = 2403050930.
    return (qint64((bits >> 20) & 0xFF) - 90) * 100000000 + qint64((bits >> 16) & 0xF) * 1000000
        + qint64((bits >> 11) & 0x1F) * 10000 + qint64((bits >> 6) & 0x1F) * 100 + (bits & 0x3F);
}
