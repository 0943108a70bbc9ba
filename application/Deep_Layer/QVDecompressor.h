#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// Snappy (raw format) and zlib bodies of quote replies. A body that does not decode completely,
// decodes to nothing, or would grow past kMaxOutput gives nothing; never a short result.
class QVDecompressor
{
public:
    static constexpr qint64 kMaxOutput = 64 * 1024 * 1024;

    // The output follows prefix in one buffer, so a tagged table is decompressed in place.
    static std::optional<QByteArray> snappy(QByteArrayView body, QByteArrayView prefix = {});
    static std::optional<QByteArray> zlib(QByteArrayView body);
};
