/*
 * Runs the input, minus its first byte, through every base64 decoder and code-page routine used
 * here and through the GB18030 and quote-text decoders, discarding all results. Each step gets the
 * same text; only the first byte varies the code pages and the quote-text argument.
 */
#include "FuzzTarget.h"

#include "Deep_Layer/QuoteText.h"
#include "Platform/Gb18030Codec.h"
#include "Public/ExSafeBase64.h"

#include "util/CTLBase64.h"
#include "util/CTLBase64Ex.h"
#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"
#include "util/TLCodePage.h"

#include <QByteArrayView>
#include <QString>
#include <string>

using namespace pendrel;

namespace {
// Eight code pages; the selector byte indexes this table twice.
constexpr unsigned int kCodePages[] = {CPS_GBK, CPS_BIG5, CPS_GB2312, CPS_GB18030, CPS_UTF7, CPS_UTF8, CPS_UTF16, 437};

void decodeBase64(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int length = int(text.size());
    CTLSmartBuffer buffer;
    CTLBase64().Decode(bytes, length, buffer);
    CTLBase64Ex().Decode(bytes, length, buffer);
    // A flat output block one byte longer than the text, for the overload that decodes into caller
    // memory.
    std::string out(text.size() + 1, '\0');
    CTLBase64().Decode(bytes, length, reinterpret_cast<unsigned char*>(out.data()), int(out.size()));
    static const ExSafeBase64 exSafe(QStringLiteral("ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210-_"));
    exSafe.exSafeDecodeString(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void convertCodePages(const std::string& text, unsigned int from, unsigned int to)
{
    const int length = int(text.size());
    TL_MultiStringToMultiString(text.data(), length, from, to);
    TL_MultiStringToWideString(text.data(), length, from);
    // The same bytes read as 16-bit units, so an odd trailing byte is dropped.
    TL_WideStringToMultiString(reinterpret_cast<const unsigned short*>(text.data()), length / 2, to);
    TL_GbToBig5(text.data(), length);
    tlstring gb;
    TL_Big5ToGb(text.data(), length, gb);
    TL_IsUTF8Str(text.data(), (unsigned long)length);
    CTLLangEncode().BuildFromKeyString(text.c_str(), length);
}
}

// Base64 (standard, the libraries' variant, the self-stock table) and the code-page
// conversions; the first byte chooses the pair of code pages.
QOVAN_FUZZ_TARGET(encodings)
{
    if (size < 1)
        return;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    decodeBase64(text);
    constexpr unsigned int pages = sizeof kCodePages / sizeof kCodePages[0];
    // The source is the byte modulo 8 and the target the byte divided by 8, again modulo 8: 19
    // gives index 3 (CPS_GB18030) to index 2 (CPS_GB2312).
    convertCodePages(text, kCodePages[data[0] % pages], kCodePages[(data[0] / pages) % pages]);
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    Gb18030Codec::decode(bytes);
    QuoteText::decode(bytes, data[0] % 3);
}
