/*
 * Feeds the same bytes to four decoders. Both library codecs decode into a growable buffer, and
 * the standard codec also decodes into a fixed buffer one byte longer than the input. ExSafeBase64
 * decodes the bytes as Latin-1 text using its own 64-character table.
 */
#include "FuzzTarget.h"

#include "Public/ExSafeBase64.h"

#include "util/CTLBase64.h"
#include "util/CTLBase64Ex.h"
#include "util/CTLSmartBuffer.h"

#include <QString>
#include <string>

using namespace pendrel;

// Base64 text: standard, the libraries' variant and the self-stock server's table.
QOVAN_FUZZ_TARGET(base64)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int length = int(text.size());
    CTLSmartBuffer buffer;
    CTLBase64().Decode(bytes, length, buffer);
    CTLBase64Ex().Decode(bytes, length, buffer);
    std::string out(text.size() + 1, '\0');
    CTLBase64().Decode(bytes, length, reinterpret_cast<unsigned char*>(out.data()), int(out.size()));
    // Being static, the decoder is built once and reused by every run.
    static const ExSafeBase64 exSafe(QStringLiteral("ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210-_"));
    exSafe.exSafeDecodeString(QString::fromLatin1(text.data(), qsizetype(text.size())));
}
