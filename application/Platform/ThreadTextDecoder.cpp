#include "Platform/ThreadTextDecoder.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {
constexpr auto kFlags = QStringConverter::Flag::Stateless;

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// GB18030's two-byte characters (lead 0x81-0xFE, trail 0x40-0xFE but 0x7F) are each one UTF-16
// unit; decoded once through the library, together, they make a table that turns a name of
// them into text without a converter call, which costs more than the rest of reading a row.
constexpr int kLeads = 0xFE - 0x81 + 1;
constexpr int kTrailSpan = 0xFE - 0x40 + 1;

bool isLead(std::uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }
bool isTrail(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Empty when the library does not decode every pair to one unit: then every text goes through it.
std::vector<char16_t> decodeEveryPair()
{
    QByteArray pairs;
    pairs.reserve(kLeads * kTrailSpan * 2);
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (isTrail(std::uint8_t(trail)))
                pairs.append(char(lead)).append(char(trail));
    QStringDecoder decoder("GB18030", kFlags);
    const QString units = decoder.decode(pairs);
    if (decoder.hasError() || !decoder.isValid() || units.size() != pairs.size() / 2)
        return {};
    if (std::any_of(units.begin(), units.end(), [](QChar unit) { return unit.isSurrogate(); }))
        return {};
    std::vector<char16_t> table(std::size_t(kLeads * kTrailSpan), u'\0');
    const QChar* unit = units.constData();
    for (int lead = 0; lead < kLeads; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (isTrail(std::uint8_t(trail)))
                table[std::size_t(lead * kTrailSpan + trail - 0x40)] = (unit++)->unicode();
    return table;
}

// Text of ASCII and two-byte characters alone, through the table; nothing for anything else.
std::optional<QString> decodeByPairs(QByteArrayView bytes)
{
    static const std::vector<char16_t> table = decodeEveryPair();
    if (table.empty())
        return std::nullopt;
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype length = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const auto byte = std::uint8_t(bytes[at]);
        if (byte < 0x80) {
            out[length++] = byte;
            continue;
        }
        if (!isLead(byte) || at + 1 == bytes.size() || !isTrail(std::uint8_t(bytes[at + 1])))
            return std::nullopt;
        out[length++] = table[std::size_t((byte - 0x81) * kTrailSpan + std::uint8_t(bytes[++at]) - 0x40)];
    }
    text.truncate(length);
    return text;
}

// Made in place: a converter of a named encoding must not move, its library keeps its address.
void makeDecoder(std::optional<QStringDecoder>& decoder, ThreadTextDecoder::Encoding encoding)
{
    if (encoding == ThreadTextDecoder::Encoding::Utf8)
        decoder.emplace(QStringConverter::Utf8, kFlags);
    else
        decoder.emplace("GB18030", kFlags);
}
}

QString ThreadTextDecoder::decode(QByteArrayView bytes, Encoding encoding)
{
    if (!bytes.isEmpty() && isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (encoding == Encoding::Gb18030 && !bytes.isEmpty())
        if (std::optional<QString> text = decodeByPairs(bytes))
            return *std::move(text);
    // Made anew after an error: a converter keeps its error flag across resets.
    thread_local std::optional<QStringDecoder> decoders[2];
    std::optional<QStringDecoder>& decoder = decoders[encoding == Encoding::Utf8 ? 0 : 1];
    if (!decoder)
        makeDecoder(decoder, encoding);
    QString text = decoder->decode(bytes);
    if (decoder->hasError() || !decoder->isValid()) {
        decoder.reset();
        return QString();
    }
    return text;
}
