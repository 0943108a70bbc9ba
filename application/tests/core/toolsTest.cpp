/*
 * Google Test cases for the text helpers in tools. These cover the rule that null, zero-length,
 * "NULL" and "NUL" all count as empty; repairing and converting GB18030 C strings; standard Base64
 * and the Base64_FXCP codec with its percent escapes; MD5 of the GB18030 bytes; reading decimal
 * digits as hex; number, URL and code-length checks; key search; and splitting text into
 * tools::KeyValues. The GB18030 and Unicode constants at the top are reused to check round trips
 * between C strings and QString.
 */
#include "Trade/tools.h"

#include "FileBytes.h"
#include "LogCapture.h"
#include "Platform/Gb18030Codec.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"

#include "trade_client/TradeTextFunctions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// 风险测评 and 上海 in GB18030 (GBK alike), and as text.
const QByteArray RiskGb("\xb7\xe7\xcf\xd5\xb2\xe2\xc6\xc0");
const QString Risk = QString::fromUtf8("\xe9\xa3\x8e\xe9\x99\xa9\xe6\xb5\x8b\xe8\xaf\x84");
const QByteArray ShanghaiGb("\xc9\xcf\xba\xa3");
const QString Shanghai = QString::fromUtf8("\xe4\xb8\x8a\xe6\xb5\xb7");

// Builds a tools::KeyValues from literal pairs, to compare against what the splitters return.
tools::KeyValues pairs(std::initializer_list<std::pair<QString, QString>> list)
{
    tools::KeyValues map;
    for (const auto& [key, value] : list)
        map.insert(key, value);
    return map;
}

} // namespace

TEST(tools, EmptyTextRuleIsNullLengthZeroNullOrNulExactly)
{
    // The rule is exact and case-sensitive, with no trimming, so lower case, padding, longer words
    // and a lone space are not empty.
    for (const QString& text : {QString(), QStringLiteral(""), QStringLiteral("NULL"), QStringLiteral("NUL")})
        EXPECT_TRUE(tools::isNilOrEmpty(text)) << text.toStdString();
    for (const QString& text : {QStringLiteral("null"), QStringLiteral(" NULL"), QStringLiteral("NULLS"),
                                QStringLiteral("NU"), QStringLiteral(" ")})
        EXPECT_FALSE(tools::isNilOrEmpty(text)) << text.toStdString();
    // When the fallback is also empty-like, the result is empty text rather than the fallback's
    // literal word.
    EXPECT_EQ(tools::stringIsNilOrEmpty(QStringLiteral("NUL"), QStringLiteral("NULL")), QString(""));
    EXPECT_EQ(tools::stringIsNilOrEmpty(QString(), QStringLiteral("x")), QStringLiteral("x"));
    // A non-empty text is returned untouched, with its leading space kept.
    EXPECT_EQ(tools::stringIsNilOrEmpty(QStringLiteral(" a"), QStringLiteral("x")), QStringLiteral(" a"));
}

TEST(tools, FixCStringDropsBrokenPairsAndFF)
{
    struct Case
    {
        QByteArray in;
        QByteArray out;
    };
    // Each case checks that invalid byte pairs and 0xFF bytes are removed, while valid pairs and
    // plain ASCII stay in place.
    const Case cases[] = {
        {QByteArray("\x41\xb0\x31\xb0\xa1\xff\x42"), QByteArray("\x41\xb0\xa1\x42")},
        {QByteArray("ab\xb0"), QByteArray("ab")},             // a lead byte at the end
        {QByteArray("\xb0\xff" "c"), QByteArray("c")},        // 0xFF never follows a lead byte
        {QByteArray("\xc9\xcf\x40"), QByteArray("\xc9\xcf\x40")},
        {QByteArray(""), QByteArray("")},
    };
    for (const Case& c : cases) {
        const QByteArray fixed = tools::_fixCString(c.in.constData());
        EXPECT_EQ(fixed, c.out) << c.in.toHex().constData();
        // Whatever is removed, the result is never null and stays zero-terminated, so constData()
        // can go straight to C code.
        EXPECT_FALSE(fixed.isNull());
        EXPECT_EQ(fixed.constData()[fixed.size()], '\0');
    }
    // Only a null input gives a null result.
    EXPECT_TRUE(tools::_fixCString(nullptr).isNull());
}

TEST(tools, CTextsConvertBothWaysAndNeverGiveANullPointer)
{
    // Both null and empty C text become empty text.
    EXPECT_EQ(tools::CString2NSstring(nullptr), QString(""));
    EXPECT_EQ(tools::CString2NSstring(""), QString(""));
    EXPECT_EQ(tools::CString2NSstring(RiskGb.constData()), Risk);
    EXPECT_EQ(tools::NSString2CString(Risk), RiskGb);
    EXPECT_EQ(tools::CString2NSstring(tools::NSString2CString(Risk + Shanghai).constData()), Risk + Shanghai);
    // Empty-like text still yields a non-null pointer to a zero-length C string.
    for (const QString& empty : {QString(), QStringLiteral(""), QStringLiteral("NULL"), QStringLiteral("NUL")}) {
        const QByteArray c = tools::NSString2CString(empty);
        ASSERT_NE(c.constData(), nullptr);
        EXPECT_EQ(c.constData()[0], '\0') << empty.toStdString();
        EXPECT_FALSE(c.isNull());
    }
    // A lone surrogate has no GB18030 form, so the whole conversion gives empty C text.
    EXPECT_EQ(tools::NSString2CString(QString(QChar(0xD800))).constData()[0], '\0');  // GB18030 cannot carry it
}

TEST(tools, TextThatIsNotGb18030IsReadAsUtf8)
{
    const QByteArray utf8("\xe4\xb8\x8a");  // 上: GB18030 stops at its last byte
    EXPECT_EQ(tools::_CString2NSstring(utf8.constData()), QString::fromUtf8(utf8));
    EXPECT_EQ(tools::CString2NSstring(utf8.constData()), QString::fromUtf8(utf8));
    // Bytes that are neither GB18030 nor UTF-8 give empty text.
    EXPECT_EQ(tools::_CString2NSstring("\xff\xff"), QString(""));
}

TEST(tools, BrokenGbTextIsRepairedBeforeItIsRead)
{
    // 0xFF and the trailing unpaired lead byte are dropped before decoding, so the valid
    // characters around them survive.
    EXPECT_EQ(tools::CString2NSstring(QByteArray("A" + ShanghaiGb + "\xff" "B\xb0").constData()),
              QStringLiteral("A") + Shanghai + QStringLiteral("B"));
    EXPECT_EQ(tools::CString2NSstring("\xff\xff"), QString(""));
}

TEST(tools, RawGbkReadingLeavesTheLocaleAlone)
{
    // The process locale is recorded first and compared after both the successful and the failing
    // conversion.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(tools::CString2NSstringRaw(RiskGb.constData()), Risk);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
    // Unlike CString2NSstring, a null pointer gives a null string.
    EXPECT_TRUE(tools::CString2NSstringRaw(nullptr).isNull());
    EXPECT_EQ(tools::CString2NSstringRaw(""), QString(""));
    LogCapture log;
    // Undecodable input gives empty text and logs exactly one line.
    EXPECT_EQ(tools::CString2NSstringRaw("\x81\x20"), QString(""));
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("string cannot be transfered")));
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
}

TEST(tools, CTextEqualityComparesTheDecodedText)
{
    // The C text is decoded and then compared. A null pointer equals empty text, but a null
    // QString equals nothing, and no trimming is done.
    EXPECT_TRUE(tools::Nsstring(Risk, RiskGb.constData()));
    EXPECT_TRUE(tools::Nsstring(QStringLiteral(""), nullptr));
    EXPECT_FALSE(tools::Nsstring(QString(), ""));
    EXPECT_FALSE(tools::Nsstring(Risk + QStringLiteral(" "), RiskGb.constData()));
}

TEST(tools, StandardBase64OfUtf8Text)
{
    // The text goes to UTF-8 first and then to standard Base64.
    const QString encoded = tools::Base64Encode(Risk);
    EXPECT_EQ(encoded, QString::fromLatin1(Risk.toUtf8().toBase64()));
    EXPECT_EQ(tools::Base64Decode(encoded), Risk);
    // Invalid characters, empty-like input, and Base64 of bytes that are not UTF-8 all decode to
    // empty text.
    for (const QString& bad : {QStringLiteral("a*b="), QStringLiteral("NULL"), QStringLiteral(""),
                               QString::fromLatin1(QByteArray("\xff\xfe").toBase64())})
        EXPECT_EQ(tools::Base64Decode(bad), QString("")) << bad.toStdString();
    EXPECT_EQ(tools::Base64Encode(QStringLiteral("NUL")), QString(""));
}

TEST(tools, RiskCodecTextsGoThroughTheFxcpCodecAndItsEscapes)
{
    // This is the FXCP codec rather than the standard one, and the JHMode decoder reverses it to
    // the UTF-8 bytes.
    const QString encoded = tools::getBase64EncodeString(Risk);
    EXPECT_EQ(encoded, Base64_FXCP::stringByEncodingData(Risk.toUtf8()));
    EXPECT_EQ(tools::getBase64DecodeDataJHMode(encoded), Risk.toUtf8());

    const QByteArray gb = Base64_FXCP::encodeData(RiskGb);  // 8 bytes: one "=" of padding
    ASSERT_TRUE(gb.endsWith("=") && !gb.endsWith("=="));
    // The single padding "=" is swapped for "%61". The JHMode decoder and getBase64DecodeString
    // accept this, while getBase64DecodeData accepts only "%3D".
    const QString escaped = QString::fromLatin1(gb.chopped(1)) + QStringLiteral("%61");
    EXPECT_EQ(tools::getBase64DecodeDataJHMode(escaped), RiskGb);
    // The decoded GB18030 bytes come back as text.
    EXPECT_EQ(tools::getBase64DecodeString(escaped), Risk);
    EXPECT_EQ(tools::getBase64DecodeString(QString::fromLatin1(gb.chopped(1)) + QStringLiteral("%3D")), Risk);
    EXPECT_TRUE(tools::getBase64DecodeData(escaped).isEmpty()) << "only %3D is unescaped here";
    EXPECT_EQ(tools::getBase64DecodeData(QString::fromLatin1(gb.chopped(1)) + QStringLiteral("%3D")), RiskGb);

    // Worked: 64 bytes cycle through 0xFB to 0xFF. Their high bits push the encoding into the '+'
    // and '/' characters that the assertion below requires.
    QByteArray plusAndSlash;
    for (int i = 0; i < 64; ++i)
        plusAndSlash.append(char(0xFB + i % 5));
    const QString withMarks = Base64_FXCP::stringByEncodingData(plusAndSlash);
    ASSERT_TRUE(withMarks.contains(u'+') || withMarks.contains(u'/'));
    QString percent = withMarks;
    // Percent-escaped '+' and '/' are decoded back to the original bytes.
    percent.replace(u'+', QStringLiteral("%2B")).replace(u'/', QStringLiteral("%2F"));
    EXPECT_EQ(tools::getBase64DecodeDataJHMode(percent), plusAndSlash);
    EXPECT_EQ(tools::getBase64DecodeString(QStringLiteral("not fxcp")), QString(""));
}

TEST(tools, Md5OfTheGb18030Bytes)
{
    EXPECT_EQ(tools::getMd5String(Risk), QString::fromLatin1(GetMD5String(RiskGb.constData()).c_str()));
    // The digest is written as upper-case hex.
    EXPECT_EQ(tools::getMd5String(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // Empty-like text gives no digest, not the digest of zero bytes.
    EXPECT_EQ(tools::getMd5String(QStringLiteral("NULL")), QString(""));
    EXPECT_EQ(tools::getMd5String(QString()), QString(""));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text"));
    // The file holds UTF-8 bytes, yet its digest equals getMd5String of the same text. So the
    // file's text is decoded and hashed the way getMd5String hashes a QString.
    ASSERT_TRUE(writeBytes(path, Risk.toUtf8()));
    EXPECT_EQ(tools::getMd5WithFilePath(path), tools::getMd5String(Risk));
    // Both a missing file and a null path give empty text.
    EXPECT_EQ(tools::getMd5WithFilePath(dir.filePath(QStringLiteral("missing"))), QString(""));
    EXPECT_EQ(tools::getMd5WithFilePath(QString()), QString(""));
}

TEST(tools, StringHexReadsDecimalDigitsAsHexDigits)
{
    struct Case
    {
        QString text;
        qint64 value;
    };
    // Each digit is read as a hex digit. Worked: "102" is 1×256 + 0×16 + 2 = 258, and "17" is 16 +
    // 7 = 23. Letters, spaces and signs give -1, empty text gives 0, fifteen digits are accepted,
    // and sixteen give -1.
    const Case cases[] = {
        {QStringLiteral("102"), 258}, {QStringLiteral("17"), 23},   {QStringLiteral("10"), 16},
        {QStringLiteral("20"), 32},   {QStringLiteral("1A"), -1},   {QStringLiteral(""), 0},
        {QString(), 0},               {QStringLiteral(" 1"), -1},   {QStringLiteral("-1"), -1},
        {QStringLiteral("999999999999999"), 0x999999999999999},
        {QStringLiteral("1000000000000000"), -1},                   // beyond 63 bits
        {QString(QChar(0x0131)), -1},                               // its low byte is "1"
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::getStringHex(c.text), c.value) << c.text.toStdString();
}

TEST(tools, ValidityTests)
{
    // A six-character code passes and a five-character one fails.
    EXPECT_TRUE(tools::isValidCodeLen(QStringLiteral("600000")));
    EXPECT_FALSE(tools::isValidCodeLen(QStringLiteral("60000")));
    EXPECT_FALSE(tools::isValidCodeLen(QString()));

    // Surrounding whitespace, a sign and leading zeros are allowed. A decimal point, inner spaces,
    // a lone sign and empty-like text are not.
    for (const QString& number : {QStringLiteral("12"), QStringLiteral(" -7\n"), QStringLiteral("+0012")})
        EXPECT_TRUE(tools::isPureNumber(number)) << number.toStdString();
    for (const QString& text : {QStringLiteral("1.5"), QStringLiteral("12a"), QStringLiteral("-"),
                                QStringLiteral("1 2"), QStringLiteral("NULL"), QStringLiteral(" ")})
        EXPECT_FALSE(tools::isPureNumber(text)) << text.toStdString();

    // A leading or trailing dot, an exponent, or a plain integer all pass. A lone dot, a bare
    // exponent, two dots, or an exponent without a mantissa fail.
    for (const QString& number : {QStringLiteral("1.5"), QStringLiteral(" -.5 "), QStringLiteral("3."),
                                  QStringLiteral("2e-3"), QStringLiteral("7")})
        EXPECT_TRUE(tools::isPureFloat(number)) << number.toStdString();
    for (const QString& text : {QStringLiteral("."), QStringLiteral("1e"), QStringLiteral("1.2.3"),
                                QStringLiteral("e5"), QStringLiteral("NUL")})
        EXPECT_FALSE(tools::isPureFloat(text)) << text.toStdString();

    EXPECT_TRUE(tools::isHTTPURLWithStr(QStringLiteral("xhttp://a")));  // the scheme need not stand first
    EXPECT_TRUE(tools::isHTTPURLWithStr(QStringLiteral("https://a")));
    EXPECT_FALSE(tools::isHTTPURLWithStr(QStringLiteral("ftp://a")));
}

TEST(tools, KeySearchWithSeparators)
{
    // The keys are split on the separator, and any key found inside the text gives true.
    const QString keys = QString::fromUtf8("\xe4\xb8\x8a|\xe6\xb2\xaa");  // 上|沪
    EXPECT_TRUE(tools::String(Shanghai + QStringLiteral("A"), keys, QStringLiteral("|")));
    EXPECT_FALSE(tools::String(QString::fromUtf8("\xe6\xb7\xb1\xe5\x9c\xb3"), keys, QStringLiteral("|")));  // 深圳
    // With a null separator, the whole key text is searched as one key.
    EXPECT_TRUE(tools::String(QStringLiteral("a-b"), QStringLiteral("a-b"), QString()));
    // Empty keys, null text, and null keys all give false.
    EXPECT_FALSE(tools::String(QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("|")));
    EXPECT_FALSE(tools::String(QString(), keys, QStringLiteral("|")));
    EXPECT_FALSE(tools::String(Shanghai, QString(), QStringLiteral("|")));
}

TEST(tools, PlainSplittersKeepPiecesOfExactlyTwoParts)
{
    // "b=2=3" has three parts and is dropped. "c=" has exactly two and is kept with an empty
    // value.
    const QString text = QStringLiteral("a=1\nb=2=3\nc=");
    const auto split = tools::splitString(text, QStringLiteral("\n"), QStringLiteral("="));
    ASSERT_TRUE(split);
    EXPECT_EQ(*split, pairs({{"a", "1"}, {"c", ""}}));
    // The opposite splitter swaps each kept pair, so the value becomes the key.
    const auto opposite = tools::splitOppositeString(text, QStringLiteral("\n"), QStringLiteral("="));
    ASSERT_TRUE(opposite);
    EXPECT_EQ(*opposite, pairs({{"1", "a"}, {"", "c"}}));
    // When a key repeats, the later value is the one kept.
    EXPECT_EQ(*tools::splitString(QStringLiteral("x=1&x=2"), QStringLiteral("&"), QStringLiteral("=")),
              pairs({{"x", "2"}}));
    // Empty-like text or a null outer separator gives no result at all.
    EXPECT_FALSE(tools::splitString(QStringLiteral("NULL"), QStringLiteral("\n"), QStringLiteral("=")));
    EXPECT_FALSE(tools::splitOppositeString(text, QString(), QStringLiteral("=")));
    // Text with no separator still gives a result, but an empty one.
    EXPECT_TRUE(tools::splitString(QStringLiteral("abc"), QStringLiteral("\n"), QStringLiteral("="))->isEmpty());
}

TEST(tools, CleaningSplitterTakesTheValueAfterTheFirstSeparator)
{
    // The value is everything after the first "=". Lines with an empty key, an empty value,
    // nothing but spaces, or an empty-like key are dropped, while a "NULL" value is kept. Keys and
    // values keep their spaces, and a trailing carriage return comes back as a line feed.
    const QString text = QStringLiteral("a=1=2\n=x\nb=\ne=NULL\n c = d \r\n   \nNULL\nNUL=z");
    const auto split = tools::splitString2(text, QStringLiteral("\n"), QStringLiteral("="));
    ASSERT_TRUE(split);
    EXPECT_EQ(*split, pairs({{"a", "1=2"}, {"e", "NULL"}, {" c ", " d \n"}}));
    // An empty-like separator gives no result at all.
    EXPECT_FALSE(tools::splitString2(text, QStringLiteral("\n"), QStringLiteral("NUL")));
}
