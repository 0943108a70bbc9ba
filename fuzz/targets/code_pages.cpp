#include "FuzzTarget.h"

#include "Deep_Layer/QuoteText.h"
#include "Platform/Gb18030Codec.h"

#include "util/CTLLangEncode.h"
#include "util/TLCodePage.h"

#include <QByteArrayView>
#include <iconv.h>
#include <string>
#include <vector>

using namespace pendrel;

namespace {
constexpr unsigned int kCodePages[] = {CPS_GBK, CPS_BIG5, CPS_GB2312, CPS_GB18030, CPS_UTF7, CPS_UTF8, CPS_UTF16, 437};
constexpr unsigned int kCodePageCount = sizeof kCodePages / sizeof kCodePages[0];

// glibc loads a converter's module at its first open and unloads it at its last close: an open
// converter per code page, kept, spares each run those loads.
struct KeptConverters
{
    KeptConverters()
    {
        for (unsigned int page : kCodePages)
            open.push_back(iconv_open(CPS_UNICODE_TYPE, CPCodeToCPStr(page)));
        open.push_back(iconv_open("big5", "gb2312"));
    }
    ~KeptConverters()
    {
        for (iconv_t converter : open) {
            if (converter != iconv_t(-1))
                iconv_close(converter);
        }
    }
    std::vector<iconv_t> open;
};
}

// The code-page conversions of the libraries and the application's text decoders; the first
// byte chooses the pair of code pages and the quote text encoding.
QOVAN_FUZZ_TARGET(code_pages)
{
    [[maybe_unused]] static const KeptConverters converters;
    if (size < 1)
        return;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const int length = int(text.size());
    const unsigned int from = kCodePages[data[0] % kCodePageCount];
    const unsigned int to = kCodePages[(data[0] / kCodePageCount) % kCodePageCount];
    TL_MultiStringToMultiString(text.data(), length, from, to);
    TL_MultiStringToWideString(text.data(), length, from);
    TL_WideStringToMultiString(reinterpret_cast<const unsigned short*>(text.data()), length / 2, to);
    TL_GbToBig5(text.data(), length);
    tlstring gb;
    TL_Big5ToGb(text.data(), length, gb);
    TL_IsUTF8Str(text.data(), (unsigned long)length);
    CTLLangEncode().BuildFromKeyString(text.c_str(), length);
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    Gb18030Codec::decode(bytes);
    QuoteText::decode(bytes, data[0] % 3);
}
