/*
 * Checks Base64_FXCP's two encodings. The standard variant uses its own alphabet order with '='
 * padding, and the web-safe one matches Qt's URL-safe Base64 with optional padding. Encoders give
 * null on empty input. Decoders skip white space, stop at a zero byte, and give a null array for
 * malformed text instead of a partial result. A fixture page encoded with the class's alphabet is
 * decoded as real data.
 */
#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"

#include "FileBytes.h"
#include "Fixtures.h"
#include "Platform/Gb18030Codec.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A two-character group whose second character leaves bits over: index 1 of the alphabet.
QByteArray withLeftOverBits(const QByteArray& onePadded)
{
    // Moving the second character to the next alphabet entry sets low bits that a one-byte group
    // must leave zero; % 64 wraps past the last entry.
    QByteArray broken = onePadded;
    const char* alphabet = Base64_FXCP::StandardAlphabet;
    const qsizetype index = QByteArray(alphabet).indexOf(broken[1]);
    broken[1] = alphabet[(index + 1) % 64];
    return broken;
}

} // namespace

TEST(Base64_FXCP, EncodesWholeGroupsOfFourWithPaddingAndShortGroupsWithout)
{
    struct Case
    {
        QByteArray data;
        const char* paddingEnd;
        qsizetype unpaddedLength;
    };
    // One, two and three bytes each fill one group: the padded form is always 4 characters, while
    // the unpadded web-safe form is 2, 3 and 4.
    for (const Case& c : {Case{"a", "==", 2}, Case{"ab", "=", 3}, Case{"abc", "", 4}}) {
        const QByteArray standard = Base64_FXCP::encodeData(c.data);
        ASSERT_EQ(standard.size(), 4) << c.data.constData();
        // Padding may appear only at the end, never inside the group.
        EXPECT_TRUE(standard.endsWith(c.paddingEnd) && !standard.chopped(qstrlen(c.paddingEnd)).contains('='))
            << standard.constData();
        EXPECT_EQ(Base64_FXCP::webSafeEncodeData(c.data, true).size(), 4);
        EXPECT_EQ(Base64_FXCP::webSafeEncodeData(c.data, false).size(), c.unpaddedLength);
    }
}

TEST(Base64_FXCP, UsesItsOwnOrderInTheStandardVariantAndTheUrlSafeAlphabetInTheOther)
{
    // The first three bytes give the indices 62, 63, 63 and 62, exactly where Qt's ordinary and
    // URL-safe alphabets differ.
    const QByteArray data("\xfb\xff\xfe" "Man", 6);
    EXPECT_NE(Base64_FXCP::encodeData(data), data.toBase64());
    EXPECT_EQ(Base64_FXCP::webSafeEncodeData(data, true),
              data.toBase64(QByteArray::Base64UrlEncoding));
    EXPECT_EQ(Base64_FXCP::stringByWebSafeEncodingData(data, false),
              QString::fromLatin1(data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
}

TEST(Base64_FXCP, EmptyInputGivesNothing)
{
    // Each entry point returns a null array, not just an empty one; a null pointer or zero length
    // counts as empty, and text made only of white space decodes to null.
    EXPECT_TRUE(Base64_FXCP::encodeData(QByteArray()).isNull());
    EXPECT_TRUE(Base64_FXCP::stringByEncodingBytes(nullptr, 3).isNull());
    EXPECT_TRUE(Base64_FXCP::webSafeEncodeBytes("abc", 0, true).isNull());
    EXPECT_TRUE(Base64_FXCP::decodeData(QByteArray()).isNull());
    EXPECT_TRUE(Base64_FXCP::decodeString(QStringLiteral(" \r\n\t")).isNull());
    EXPECT_TRUE(Base64_FXCP::webSafeDecodeBytes(nullptr, 4).isNull());
}

TEST(Base64_FXCP, RandomBuffersRoundTripInBothAlphabets)
{
    // A fixed seed makes every run see the same buffers.
    std::mt19937 random(20240315);
    // Lengths 1 to 200 cover every remainder modulo 3, and so every padding case.
    for (int length = 1; length <= 200; ++length) {
        QByteArray data(length, Qt::Uninitialized);
        for (char& byte : data)
            byte = char(random());
        EXPECT_EQ(Base64_FXCP::decodeString(Base64_FXCP::stringByEncodingData(data)), data) << length;
        EXPECT_EQ(Base64_FXCP::decodeData(Base64_FXCP::encodeBytes(data.constData(), data.size())), data);
        EXPECT_EQ(Base64_FXCP::webSafeDecodeString(Base64_FXCP::stringByWebSafeEncodingData(data, false)), data);
        EXPECT_EQ(Base64_FXCP::webSafeDecodeData(Base64_FXCP::webSafeEncodeData(data, true)), data);
    }
}

TEST(Base64_FXCP, WhiteSpaceBetweenCharactersIsIgnored)
{
    const QByteArray data("risk assessment");
    const QByteArray encoded = Base64_FXCP::encodeData(data);
    // Besides ASCII white space, the bytes 0xa0 and 0xff are skipped as well.
    const QByteArray spaces("\t\n\v\f\r \xa0\xff");
    QByteArray spread = spaces;
    for (const char c : encoded)
        spread.append(c).append(spaces);
    EXPECT_EQ(Base64_FXCP::decodeData(spread), data);
    const QByteArray webSafe = Base64_FXCP::webSafeEncodeData(data, false);
    EXPECT_EQ(Base64_FXCP::webSafeDecodeData(QByteArray(" ") + webSafe.left(5) + "\n" + webSafe.mid(5) + "\xa0"),
              data);
}

TEST(Base64_FXCP, MalformedInputFailsWithoutAPartialResult)
{
    const QByteArray whole = Base64_FXCP::encodeData("abc");         // 4 characters
    const QByteArray two = Base64_FXCP::encodeData("abcd");          // whole group, 2 characters, "=="
    const QByteArray three = Base64_FXCP::encodeData("abcde");       // whole group, 3 characters, "="
    struct Case
    {
        const char* what;
        QByteArray text;
    };
    // Each case breaks one rule, and each must give a null result, never the bytes decoded before
    // the fault.
    const Case cases[] = {
        {"two characters without padding", two.chopped(2)},
        {"three characters without padding", three.chopped(1)},
        {"one character and padding", whole + whole.left(1) + "=="},
        {"two characters and one padding", two.chopped(1)},
        {"a zero byte between the paddings", two.chopped(1) + QByteArray(1, '\0') + "="},
        {"junk after the padding", two + "Q"},
        {"padding after a whole group", whole + "="},
        {"a character outside the alphabet", whole.left(2) + "-_"},
        {"a byte above 127", whole.left(3) + "\xc3"},
        {"left-over bits", withLeftOverBits(Base64_FXCP::encodeData("a"))},
        {"one character alone", whole + whole.left(1)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Base64_FXCP::decodeData(c.text).isNull()) << c.what;
    // Unpadded, "abcd" is six characters, a whole group plus two, and a single '=' is too little
    // padding for that short group.
    EXPECT_TRUE(Base64_FXCP::webSafeDecodeData(Base64_FXCP::webSafeEncodeData("abcd", false) + "=").isNull());
    // Dropping one character leaves a whole group plus a lone character, which cannot carry a
    // byte.
    EXPECT_TRUE(Base64_FXCP::webSafeDecodeData(Base64_FXCP::webSafeEncodeData("abcd", false).chopped(1)).isNull());
}

TEST(Base64_FXCP, WebSafeVariantAcceptsAShortLastGroupWithOrWithoutPadding)
{
    for (const QByteArray& data : {QByteArray("abcd"), QByteArray("abcde")}) {
        EXPECT_EQ(Base64_FXCP::webSafeDecodeData(Base64_FXCP::webSafeEncodeData(data, false)), data);
        EXPECT_EQ(Base64_FXCP::webSafeDecodeData(Base64_FXCP::webSafeEncodeData(data, true)), data);
    }
    // The standard decoder allows white space after the final padding.
    EXPECT_EQ(Base64_FXCP::decodeData(Base64_FXCP::encodeData("abcd") + " \r\n"), QByteArray("abcd"));
}

TEST(Base64_FXCP, AZeroByteEndsTheInput)
{
    const QByteArray encoded = Base64_FXCP::encodeData("abcdef");
    // Everything after the zero byte is ignored, even characters outside the alphabet.
    EXPECT_EQ(Base64_FXCP::decodeData(encoded + QByteArray(1, '\0') + "!!"), QByteArray("abcdef"));
    // A zero byte after the first group keeps only that group's three bytes.
    EXPECT_EQ(Base64_FXCP::decodeData(encoded.left(4) + QByteArray(1, '\0') + encoded.mid(4)), QByteArray("abc"));
}

TEST(Base64_FXCP, AStringWithANonAsciiCharacterGivesNothing)
{
    const QString encoded = Base64_FXCP::stringByEncodingData("abc");
    EXPECT_EQ(Base64_FXCP::decodeString(encoded), QByteArray("abc"));
    // A non-ASCII character anywhere in a QString gives null, whereas 0xa0 and 0xff in a byte
    // array are skipped.
    EXPECT_TRUE(Base64_FXCP::decodeString(encoded + QString::fromUtf8("\xe4\xb8\xad")).isNull());
    EXPECT_TRUE(Base64_FXCP::webSafeDecodeString(QString::fromUtf8("\xc3\xa9") + encoded).isNull());
}

TEST(Base64_FXCP, DecodesAnAssessmentPageEncodedWithItsAlphabet)
{
    const QByteArray page = Base64_FXCP::decodeData(readBytes(fixturePath(QStringLiteral("risk-appraisal-page.fxcp"))));
    // The decoded bytes are GB18030 text, so they go through the codec before any comparison.
    const QString text = Gb18030Codec::decode(page);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<html>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("\xe9\xa3\x8e\xe9\x99\xa9\xe6\xb5\x8b\xe8\xaf\x84")));  // 风险测评
    EXPECT_TRUE(text.endsWith(QStringLiteral("</html>")));
}
