/*
 * Implements both variants over one pair of core routines. The public calls pick an alphabet (or
 * its decoding table) and whether padding is written or required. The array wrappers size a buffer
 * and pass raw pointers to the core, whose only failure signal is a count of 0. Decoding tables
 * are built at compile time from the alphabets, so each character costs one array lookup. String
 * entry points go through Latin-1 after an ASCII check.
 */
#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr signed char Invalid = -1;
constexpr unsigned char Padding = '=';

// Every byte starts Invalid and only the 64 alphabet characters get their value, so '=', the zero
// byte and white space stay Invalid; baseDecode stops at or skips those before any lookup.
constexpr std::array<signed char, 256> decodingTableOf(const char* alphabet)
{
    std::array<signed char, 256> table{};
    for (auto& entry : table)
        entry = Invalid;
    for (int value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(alphabet[value])] = static_cast<signed char>(value);
    return table;
}

constexpr auto StandardTable = decodingTableOf(Base64_FXCP::StandardAlphabet);
constexpr auto WebSafeTable = decodingTableOf(Base64_FXCP::WebSafeAlphabet);

bool isWhiteSpace(unsigned char byte)
{
    // Tab to carriage return (9 to 13), space, and bytes 160 and 255; the last two can arrive only
    // through the byte entry points, since the string ones reject anything above 0x7F.
    return (byte >= 9 && byte <= 13) || byte == 32 || byte == 160 || byte == 255;
}

// Characters for n bytes: one per 6 bits, rounded up to whole groups of four when padded.
qsizetype encodedLength(qsizetype length, bool padded)
{
    // Example: 5 bytes give whole = 4 and rest = 2, so 8 characters padded or 7 unpadded; 6 bytes
    // give exactly 8 either way.
    const qsizetype rest = length % 3;
    const qsizetype whole = length / 3 * 4;
    if (rest == 0)
        return whole;
    return whole + (padded ? 4 : rest + 1);
}

bool isAscii(const QString& text)
{
    // Checked before toLatin1 so a string never feeds the decoder bytes above 0x7F; through the
    // string entry points even 160 and 255 fail instead of being skipped as white space.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0x7F; });
}

const unsigned char* unsignedBytes(const char* bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes);
}

// Past the end or at a zero byte, skipping white space.
qsizetype skipWhiteSpace(const unsigned char* src, qsizetype srcLen, qsizetype at)
{
    while (at < srcLen && src[at] != 0 && isWhiteSpace(src[at]))
        ++at;
    return at;
}

bool endsHere(const unsigned char* src, qsizetype srcLen, qsizetype at)
{
    return at >= srcLen || src[at] == 0;
}

// The padding starting at `at` after `inGroup` characters of a group, and nothing but white
// space after it.
bool paddingEndsTheInput(const unsigned char* src, qsizetype srcLen, qsizetype at, int inGroup)
{
    // Two characters of a group need "==" (white space may sit between the signs), three need a
    // single "="; any other count, including a sign at the start of a group, fails.
    if (inGroup != 2 && inGroup != 3)
        return false;
    if (inGroup == 2) {
        at = skipWhiteSpace(src, srcLen, at + 1);
        if (endsHere(src, srcLen, at) || src[at] != Padding)
            return false;
    }
    return endsHere(src, srcLen, skipWhiteSpace(src, srcLen, at + 1));
}

} // namespace

QByteArray Base64_FXCP::encodeData(const QByteArray& data)
{
    return encodeBytes(data.constData(), data.size());
}

QByteArray Base64_FXCP::encodeBytes(const char* bytes, qsizetype length)
{
    return baseEncode(bytes, length, StandardAlphabet, true);
}

QString Base64_FXCP::stringByEncodingData(const QByteArray& data)
{
    return QString::fromLatin1(encodeData(data));
}

QString Base64_FXCP::stringByEncodingBytes(const char* bytes, qsizetype length)
{
    return QString::fromLatin1(encodeBytes(bytes, length));
}

QByteArray Base64_FXCP::decodeData(const QByteArray& data)
{
    return decodeBytes(data.constData(), data.size());
}

QByteArray Base64_FXCP::decodeBytes(const char* characters, qsizetype length)
{
    return baseDecode(characters, length, StandardTable, true);
}

QByteArray Base64_FXCP::decodeString(const QString& text)
{
    return isAscii(text) ? decodeData(text.toLatin1()) : QByteArray();
}

QByteArray Base64_FXCP::webSafeEncodeData(const QByteArray& data, bool padded)
{
    return webSafeEncodeBytes(data.constData(), data.size(), padded);
}

QByteArray Base64_FXCP::webSafeEncodeBytes(const char* bytes, qsizetype length, bool padded)
{
    return baseEncode(bytes, length, WebSafeAlphabet, padded);
}

QString Base64_FXCP::stringByWebSafeEncodingData(const QByteArray& data, bool padded)
{
    return QString::fromLatin1(webSafeEncodeData(data, padded));
}

QString Base64_FXCP::stringByWebSafeEncodingBytes(const char* bytes, qsizetype length, bool padded)
{
    return QString::fromLatin1(webSafeEncodeBytes(bytes, length, padded));
}

QByteArray Base64_FXCP::webSafeDecodeData(const QByteArray& data)
{
    return webSafeDecodeBytes(data.constData(), data.size());
}

QByteArray Base64_FXCP::webSafeDecodeBytes(const char* characters, qsizetype length)
{
    return baseDecode(characters, length, WebSafeTable, false);
}

QByteArray Base64_FXCP::webSafeDecodeString(const QString& text)
{
    return isAscii(text) ? webSafeDecodeData(text.toLatin1()) : QByteArray();
}

QByteArray Base64_FXCP::baseEncode(const char* bytes, qsizetype length, const char* charset, bool padded)
{
    if (bytes == nullptr || length <= 0)
        return QByteArray();
    QByteArray encoded(encodedLength(length, padded), Qt::Uninitialized);
    const qsizetype written = baseEncode(unsignedBytes(bytes), length, encoded.data(), encoded.size(), charset, padded);
    if (written == 0)
        return QByteArray();
    encoded.truncate(written);
    return encoded;
}

QByteArray Base64_FXCP::baseDecode(const char* characters, qsizetype length, const DecodingTable& table,
                                   bool requirePadding)
{
    if (characters == nullptr || length <= 0)
        return QByteArray();
    // At most three bytes come from each four characters, so (length / 4 + 1) * 3 covers any
    // input: 7 characters get room for 6 bytes where at most 5 can come.
    QByteArray decoded((length / 4 + 1) * 3, '\0');
    const qsizetype written = baseDecode(unsignedBytes(characters), length,
                                         reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), table,
                                         requirePadding);
    if (written == 0)
        return QByteArray();
    decoded.truncate(written);
    return decoded;
}

qsizetype Base64_FXCP::baseEncode(const unsigned char* src, qsizetype srcLen, char* destBytes, qsizetype destLen,
                                  const char* charset, bool padded)
{
    if (src == nullptr || srcLen <= 0 || destBytes == nullptr || destLen < encodedLength(srcLen, padded))
        return 0;
    qsizetype out = 0;
    // Writes the top `characters` 6-bit fields of a 24-bit group, most significant first: field i
    // is bits 23 - 6i down to 18 - 6i.
    const auto put = [&](std::uint32_t group, int characters) {
        for (int i = 0; i < characters; ++i)
            destBytes[out++] = charset[(group >> (18 - 6 * i)) & 0x3F];
    };
    qsizetype at = 0;
    for (; srcLen - at >= 3; at += 3)
        put(std::uint32_t(src[at]) << 16 | std::uint32_t(src[at + 1]) << 8 | src[at + 2], 4);
    const qsizetype rest = srcLen - at;
    if (rest == 0)
        return out;
    // A lone last byte fills bits 23 to 16 and gives 2 characters, two bytes fill bits 23 to 8 and
    // give 3; the low bits left zero are what baseDecode later requires to be clear.
    const std::uint32_t last = std::uint32_t(src[at]) << 16 | (rest == 2 ? std::uint32_t(src[at + 1]) << 8 : 0);
    put(last, int(rest) + 1);
    for (qsizetype pad = rest; padded && pad < 3; ++pad)
        destBytes[out++] = char(Padding);
    return out;
}

qsizetype Base64_FXCP::baseDecode(const unsigned char* src, qsizetype srcLen, unsigned char* destBytes,
                                  qsizetype destLen, const DecodingTable& table, bool requirePadding)
{
    if (src == nullptr || srcLen <= 0 || destBytes == nullptr || destLen <= 0)
        return 0;
    // bitsHeld keeps at most the 12 newest bits and bitCount how many of them are not yet written;
    // each 6-bit value adds to both, and a byte is taken off the top once 8 or more are held.
    std::uint32_t bitsHeld = 0;
    int bitCount = 0;
    int inGroup = 0;
    qsizetype out = 0;
    qsizetype at = skipWhiteSpace(src, srcLen, 0);
    for (; !endsHere(src, srcLen, at) && src[at] != Padding; at = skipWhiteSpace(src, srcLen, at + 1)) {
        const signed char value = table[src[at]];
        if (value == Invalid)
            return 0;
        bitsHeld = (bitsHeld << 6 | std::uint32_t(value)) & 0xFFF;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            if (out >= destLen)
                return 0;
            // Within a group of four characters bitCount reads 6, 4, 2, 0 after each character, so
            // the second, third and fourth each complete one byte.
            destBytes[out++] = static_cast<unsigned char>(bitsHeld >> bitCount);
        }
        inGroup = (inGroup + 1) % 4;
    }
    // Stopping before the end means a "=" was reached. Without padding, one character left in a
    // group always fails (6 bits make no byte), and the standard variant also fails on two or
    // three.
    const bool padded = !endsHere(src, srcLen, at);
    if (padded ? !paddingEndsTheInput(src, srcLen, at, inGroup) : inGroup == 1 || (requirePadding && inGroup != 0))
        return 0;
    // Two characters leave 4 unused bits and three leave 2; both must be zero, so a group is read
    // back only in the form the encoder writes.
    const bool leftOverBitsClear = (bitsHeld & ((1u << bitCount) - 1)) == 0;
    return leftOverBitsClear ? out : 0;
}
