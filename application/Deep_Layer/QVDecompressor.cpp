/*
 * Decodes whole compressed bodies into fresh buffers. snappy checks the declared uncompressed
 * length against kMaxOutput before it allocates anything. zlib starts from an estimated capacity
 * and lets inflateAll double the buffer until the stream ends or the cap is reached.
 */
#include "Deep_Layer/QVDecompressor.h"

#include <snappy.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

std::optional<QByteArray> QVDecompressor::snappy(QByteArrayView body, QByteArrayView prefix)
{
    size_t length = 0;
    // A length of zero or one over the cap is refused here, before the buffer is allocated.
    if (!snappy::GetUncompressedLength(body.data(), body.size(), &length) || length == 0 || length > size_t(kMaxOutput))
        return std::nullopt;
    QByteArray output(prefix.size() + qsizetype(length), Qt::Uninitialized);
    // The prefix bytes come first and the decompressed body is written right after them, at offset
    // prefix.size().
    std::copy(prefix.begin(), prefix.end(), output.begin());
    if (!snappy::RawUncompress(body.data(), body.size(), output.data() + prefix.size()))
        return std::nullopt;
    return output;
}

namespace {
struct InflateEnd
{
    // Used as the unique_ptr deleter in zlib, so inflateEnd runs on every return once inflateInit
    // has succeeded.
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// Inflates until the stream ends; an error, a stream cut short or output past the cap fails.
std::optional<QByteArray> inflateAll(z_stream& stream, qint64 initialCapacity)
{
    QByteArray output(initialCapacity, Qt::Uninitialized);
    qint64 produced = 0;
    for (;;) {
        // A full buffer doubles, capped at kMaxOutput; for example 4096 grows to 8192, then 16384.
        // A buffer already at the cap fails.
        if (produced == output.size()) {
            if (output.size() >= QVDecompressor::kMaxOutput)
                return std::nullopt;
            output.resize(std::min<qint64>(output.size() * 2, QVDecompressor::kMaxOutput));
        }
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
        stream.avail_out = uInt(output.size() - produced);
        const int status = inflate(&stream, Z_NO_FLUSH);
        // The bytes produced so far are counted from the room inflate left unused, so they stay
        // correct across resizes.
        produced = output.size() - stream.avail_out;
        if (status == Z_STREAM_END) {
            output.truncate(produced);
            return output;
        }
        // Z_BUF_ERROR with output room left means the input ran out before the stream ended.
        if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_out == 0))
            return std::nullopt;
    }
}
}

std::optional<QByteArray> QVDecompressor::zlib(QByteArrayView body)
{
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = uInt(body.size());
    // The size check runs before inflateInit, so a rejected body needs no inflateEnd.
    if (body.size() > kMaxOutput || inflateInit(&stream) != Z_OK)
        return std::nullopt;
    std::unique_ptr<z_stream, InflateEnd> guard(&stream);
    // The first guess is four times the body, kept within 4096 and the cap: a 10000-byte body
    // starts at 40000 bytes, a 100-byte body at 4096.
    auto output = inflateAll(stream, std::clamp<qint64>(body.size() * 4, 4096, kMaxOutput));
    if (!output || output->isEmpty())
        return std::nullopt;
    return output;
}
