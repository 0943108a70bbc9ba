/*
 * Text helpers for the trade code. They convert C strings from the trade library (GB18030 first,
 * then UTF-8, then a byte repair), treat "NULL" and "NUL" as empty, wrap Base64 and MD5, check
 * number syntax and split key-value text. Most failures yield EmptyText, a non-null empty string,
 * rather than a null QString; CString2NSstringRaw on a null pointer is the exception.
 */
#include "Trade/tools.h"

#include "Platform/Gb18030Codec.h"
#include "Platform/ThreadTextDecoder.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"

#include "trade_client/TradeTextFunctions.h"

#include <QFile>
#include <QLoggingCategory>

#include <cstring>

Q_LOGGING_CATEGORY(tradeToolsLog, "qovan.trade.tools")

namespace {

// Non-null, so callers that test isNull on a result see false.
const QString EmptyText = QStringLiteral("");

// The most digits whose hexadecimal reading fits 63 bits.
constexpr qsizetype MaximumHexDigits = 15;

QString decodeUtf8(QByteArrayView bytes)
{
    return ThreadTextDecoder::decode(bytes, ThreadTextDecoder::Encoding::Utf8);
}

// Turns a null decode result into EmptyText.
QString orEmpty(const QString& text)
{
    return text.isNull() ? EmptyText : text;
}

enum class Order { KeyFirst, ValueFirst };

// Returns nullopt when any input is nil. Only pieces with exactly two parts are kept. Example:
// "a=1;b=2;c;x=y=z" with ";" and "=" gives a→1 and b→2, and ValueFirst gives 1→a and 2→b.
std::optional<tools::KeyValues> splitPairs(const QString& text, const QString& separator,
                                           const QString& subSeparator, Order order)
{
    if (tools::isNilOrEmpty(text) || tools::isNilOrEmpty(separator) || tools::isNilOrEmpty(subSeparator))
        return std::nullopt;
    tools::KeyValues pairs;
    for (const QString& piece : text.split(separator)) {
        const QStringList parts = piece.split(subSeparator);
        if (parts.size() != 2)
            continue;
        if (order == Order::KeyFirst)
            pairs.insert(parts[0], parts[1]);
        else
            pairs.insert(parts[1], parts[0]);
    }
    return pairs;
}

// ASCII only, so other Unicode digits are rejected.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits from `at` on; the position after them.
qsizetype skipDigits(const QString& text, qsizetype at)
{
    while (at < text.size() && isAsciiDigit(text[at]))
        ++at;
    return at;
}

// Skips at most one sign.
qsizetype skipSign(const QString& text, qsizetype at)
{
    return at < text.size() && (text[at] == u'+' || text[at] == u'-') ? at + 1 : at;
}

} // namespace

// The match is case-sensitive: "null" is not nil.
bool tools::isNilOrEmpty(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("NULL") || text == QLatin1String("NUL");
}

// When decoding gives empty text, the bytes are repaired and decoded once more.
QString tools::CString2NSstring(const char* text)
{
    if (text == nullptr || *text == 0)
        return EmptyText;
    const QString decoded = _CString2NSstring(text);
    if (!decoded.isEmpty())
        return decoded;
    const QByteArray repaired = _fixCString(text);
    return repaired.isEmpty() ? EmptyText : _CString2NSstring(repaired.constData());
}

// A null result from the GB18030 decoder falls back to UTF-8; null from both gives EmptyText.
QString tools::_CString2NSstring(const char* text)
{
    const QByteArrayView bytes(text);
    const QString decoded = Gb18030Codec::decode(bytes);
    return decoded.isNull() ? orEmpty(decodeUtf8(bytes)) : decoded;
}

// ASCII bytes are kept and 0xFF is dropped. Any other byte is read as a pair with the next one,
// kept only when that next byte is at least 0x40 and not 0xFF, and stepped over as a pair either
// way. Example: 41 FF B0 30 42 gives "AB". A lead byte followed by the terminating NUL ends the
// walk.
QByteArray tools::_fixCString(const char* text)
{
    if (text == nullptr)
        return QByteArray();
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    QByteArray kept("");
    kept.reserve(qsizetype(std::strlen(text)));
    for (size_t at = 0; in[at] != 0;) {
        const unsigned char byte = in[at];
        if (byte < 0x80) {
            kept.append(char(byte));
            ++at;
        } else if (byte == 0xFF) {
            ++at;
        } else {
            const unsigned char follower = in[at + 1];
            if (follower == 0)
                break;
            if (follower >= 0x40 && follower != 0xFF)
                kept.append(char(byte)).append(char(follower));
            at += 2;
        }
    }
    return kept;
}

// Never null: nil text or a failed encode gives "".
QByteArray tools::NSString2CString(const QString& text)
{
    const QByteArray bytes = isNilOrEmpty(text) ? QByteArray() : Gb18030Codec::encode(text);
    return bytes.isEmpty() ? QByteArray("") : bytes;
}

// No UTF-8 fallback and no repair. A null pointer gives a null QString, while an empty string
// gives EmptyText, so callers can tell them apart.
QString tools::CString2NSstringRaw(const char* text)
{
    if (text == nullptr)
        return QString();
    if (*text == 0)
        return EmptyText;
    const QString decoded = Gb18030Codec::decode(QByteArrayView(text));
    if (decoded.isNull()) {
        qCWarning(tradeToolsLog, "string cannot be transfered..");
        return EmptyText;
    }
    return decoded;
}

// The default is nil-checked too, so both nil give EmptyText.
QString tools::stringIsNilOrEmpty(const QString& text, const QString& defaultText)
{
    if (!isNilOrEmpty(text))
        return text;
    return isNilOrEmpty(defaultText) ? EmptyText : defaultText;
}

// Null text never matches. A null pointer decodes to EmptyText, so a non-null empty text matches
// it.
bool tools::Nsstring(const QString& text, const char* cText)
{
    return !text.isNull() && CString2NSstring(cText) == text;
}

QString tools::Base64Encode(const QString& text)
{
    return isNilOrEmpty(text) ? EmptyText : QString::fromLatin1(text.toUtf8().toBase64());
}

// Invalid Base64 aborts decoding and gives EmptyText; the bytes are read as UTF-8.
QString tools::Base64Decode(const QString& text)
{
    if (isNilOrEmpty(text))
        return EmptyText;
    const auto decoded = QByteArray::fromBase64Encoding(text.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? orEmpty(decodeUtf8(*decoded)) : EmptyText;
}

QString tools::getBase64EncodeString(const QString& text)
{
    return orEmpty(Gb18030Codec::decode(Base64_FXCP::encodeData(text.toUtf8())));
}

QByteArray tools::getBase64DecodeDataJHMode(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1String("%2B"), QLatin1String("+"))
        .replace(QLatin1String("%2F"), QLatin1String("/"))
        .replace(QLatin1String("%3D"), QLatin1String("="))
        .replace(QLatin1String("%61"), QLatin1String("="));
    return Base64_FXCP::decodeString(escaped);
}

QString tools::getBase64DecodeString(const QString& text)
{
    return orEmpty(Gb18030Codec::decode(getBase64DecodeDataJHMode(text)));
}

// Only "%3D" is unescaped here, unlike getBase64DecodeDataJHMode.
QByteArray tools::getBase64DecodeData(const QString& text)
{
    return Base64_FXCP::decodeString(QString(text).replace(QLatin1String("%3D"), QLatin1String("=")));
}

// Hashes the GB18030 bytes. Text that does not encode gives EmptyText.
QString tools::getMd5String(const QString& text)
{
    if (isNilOrEmpty(text))
        return EmptyText;
    const QByteArray bytes = Gb18030Codec::encode(text);
    return bytes.isEmpty() ? EmptyText : QString::fromLatin1(GetMD5String(bytes.constData()).c_str());
}

// The file is decoded as UTF-8 and re-encoded as GB18030 before hashing, so the hash is of that
// text, not of the raw bytes. An unreadable or empty file gives EmptyText.
QString tools::getMd5WithFilePath(const QString& path)
{
    if (isNilOrEmpty(path))
        return EmptyText;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return EmptyText;
    return getMd5String(decodeUtf8(file.readAll()));
}

// Only 0-9 are accepted, each weighted as a hexadecimal digit: "10" gives 16 and "99" gives 153.
// Empty text gives 0; a letter, a sign or more than 15 characters gives -1.
qint64 tools::getStringHex(const QString& text)
{
    if (text.size() > MaximumHexDigits)
        return -1;
    qint64 value = 0;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return -1;
        value = value * 16 + (c.unicode() - u'0');
    }
    return value;
}

bool tools::isValidCodeLen(const QString& text)
{
    // Counts UTF-16 units, so exactly six of them.
    return !isNilOrEmpty(text) && text.size() == 6;
}

// Trimmed, then at most one sign and at least one digit with nothing after: "+12" is true, "+" and
// "1 2" are false.
bool tools::isPureNumber(const QString& text)
{
    if (isNilOrEmpty(text))
        return false;
    const QString number = text.trimmed();
    const qsizetype digits = skipSign(number, 0);
    const qsizetype end = skipDigits(number, digits);
    return end > digits && end == number.size();
}

// At least one digit is needed on either side of the point: ".5" and "5." pass, "." fails. An
// exponent needs digits: "1e-3" passes, "1e" fails.
bool tools::isPureFloat(const QString& text)
{
    if (isNilOrEmpty(text))
        return false;
    const QString number = text.trimmed();
    const qsizetype start = skipSign(number, 0);
    qsizetype at = skipDigits(number, start);
    qsizetype digits = at - start;
    if (at < number.size() && number[at] == u'.') {
        const qsizetype fraction = skipDigits(number, at + 1);
        digits += fraction - at - 1;
        at = fraction;
    }
    if (digits == 0)
        return false;
    if (at < number.size() && (number[at] == u'e' || number[at] == u'E')) {
        const qsizetype exponent = skipSign(number, at + 1);
        at = skipDigits(number, exponent);
        if (at == exponent)
            return false;
    }
    return at == number.size();
}

bool tools::isHTTPURLWithStr(const QString& text)
{
    // Matches the scheme anywhere in the text, not only as a prefix.
    return !isNilOrEmpty(text)
        && (text.contains(QLatin1String("http://")) || text.contains(QLatin1String("https://")));
}

// True when any non-nil key from the separated keys occurs in the text. After that, the whole keys
// string is tried as one key. Example: text "abc", keys "x,b", separator "," gives true through
// "b". With an empty separator only the whole-string check runs.
bool tools::String(const QString& text, const QString& keys, const QString& separator)
{
    if (text.isNull() || keys.isNull())
        return false;
    if (!separator.isEmpty()) {
        for (const QString& key : keys.split(separator)) {
            if (!isNilOrEmpty(key) && text.contains(key))
                return true;
        }
    }
    return !keys.isEmpty() && text.contains(keys);
}

std::optional<tools::KeyValues> tools::splitString(const QString& text, const QString& separator,
                                                   const QString& subSeparator)
{
    return splitPairs(text, separator, subSeparator, Order::KeyFirst);
}

std::optional<tools::KeyValues> tools::splitOppositeString(const QString& text, const QString& separator,
                                                           const QString& subSeparator)
{
    return splitPairs(text, separator, subSeparator, Order::ValueFirst);
}

// Unlike splitString, this splits at the first subSeparator, so the value may contain it. Example
// with ";" and "=": "a=1=2;b=;=c" gives a→"1=2", while "b=" (empty value) and "=c" (empty key) are
// skipped. Blank pieces are skipped as well.
std::optional<tools::KeyValues> tools::splitString2(const QString& text, const QString& separator,
                                                    const QString& subSeparator)
{
    if (isNilOrEmpty(text) || isNilOrEmpty(separator) || isNilOrEmpty(subSeparator))
        return std::nullopt;
    KeyValues pairs;
    for (const QString& piece : text.split(separator)) {
        if (isNilOrEmpty(piece) || QString(piece).remove(u' ').isEmpty())
            continue;
        const qsizetype at = piece.indexOf(subSeparator);
        const qsizetype valueStart = at + subSeparator.size();
        if (at <= 0 || valueStart >= piece.size())
            continue;
        const QString key = piece.left(at);
        if (isNilOrEmpty(key))
            continue;
        QString value = piece.mid(valueStart);
        // Carriage returns in the value become newlines.
        if (!isNilOrEmpty(value))
            value.replace(u'\r', u'\n');
        pairs.insert(key, value);
    }
    return pairs;
}
