/*
 * Checks the declared sizes, locates the compressed stream after the head, inflates it into byte
 * planes and transposes them back into records behind a copy of the head. Every size check runs
 * before the decompressor or the result buffer allocates.
 */
#include "Deep_Layer/PCQvZip.h"

#include "Deep_Layer/Unzip3LC.h"

#include <QtEndian>

std::optional<QByteArray> PCQvZip::UnZip(QByteArrayView table, std::uint16_t recordLen, std::uint32_t recordSum,
                                         std::uint32_t headSize)
{
    // Computed in 64 bits, because 65535 x 4294967295 would overflow 32 bits.
    const qint64 recordBytes = qint64(recordLen) * recordSum;
    if (qint64(headSize) + recordBytes > kMaxTable)
        return std::nullopt;
    const auto stream = streamOf(table, headSize);
    // The declared output length is checked before the decompressor allocates anything.
    if (!stream || stream->size() < 4 || qFromBigEndian<quint32>(stream->data()) != recordBytes)
        return std::nullopt;
    QByteArray planes;
    if (Unzip3LC::decompress(*stream, &planes) != recordBytes)
        return std::nullopt;
    QByteArray restored(headSize + recordBytes, Qt::Uninitialized);
    std::copy_n(table.data(), headSize, restored.data());
    transpose(planes.constData(), restored.data() + headSize, recordLen, recordSum);
    return restored;
}

std::optional<QByteArrayView> PCQvZip::streamOf(QByteArrayView table, std::uint32_t headSize)
{
    // The u32 stream length sits at headSize, and the stream starts right after it.
    const qint64 start = qint64(headSize) + 4;
    if (start > table.size())
        return std::nullopt;
    const qint64 length = qFromLittleEndian<quint32>(table.data() + headSize);
    // Compared against what remains past start, so start + length cannot overflow.
    if (length > table.size() - start)
        return std::nullopt;
    return table.sliced(start, length);
}

void PCQvZip::transpose(const char* planes, char* records, std::uint16_t recordLen, std::uint32_t recordSum)
{
    // One plane at a time: reads stay sequential.
    for (std::uint16_t byte = 0; byte < recordLen; ++byte) {
        // Plane b holds byte b of every record: with recordLen 3 and recordSum 2, planes x0 x1 y0
        // y1 z0 z1 become records x0 y0 z0 and x1 y1 z1.
        const char* plane = planes + qint64(byte) * recordSum;
        char* column = records + byte;
        for (std::uint32_t record = 0; record < recordSum; ++record)
            column[qint64(record) * recordLen] = plane[record];
    }
}
