#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

// Restores the records of a record-compressed table. The records travel as one Unzip3LC stream
// stored by byte plane (byte 0 of every record, then byte 1, ...), preceded by its u32 length.
class PCQvZip
{
public:
    static constexpr qint64 kMaxTable = 64 * 1024 * 1024;

    // table: the table head (headSize bytes) followed by the stream; no extension area.
    // Returns the head followed by recordSum records of recordLen bytes, or nothing when the
    // sizes are out of bounds or the stream does not give exactly recordLen x recordSum bytes.
    static std::optional<QByteArray> UnZip(QByteArrayView table, std::uint16_t recordLen, std::uint32_t recordSum,
                                           std::uint32_t headSize);

private:
    static std::optional<QByteArrayView> streamOf(QByteArrayView table, std::uint32_t headSize);
    static void transpose(const char* planes, char* records, std::uint16_t recordLen, std::uint32_t recordSum);
};
