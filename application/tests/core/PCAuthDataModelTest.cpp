/*
 * Tests PCAuthDataModel's parsing of a login reply laid out as a type byte, a little-endian 16-bit
 * length with the encode text, one byte left unread, then a second length with the auth info.
 * loginReply builds such replies. The cases cover a full reply, an empty encode text, input too
 * short to parse, and lengths or bytes that leave the texts null.
 */
#include "Deep_Layer/PCAuthDataModel.h"
#include "quote/LittleEndianBytes.h"

#include <gtest/gtest.h>
#include <QtEndian>

namespace {

QByteArray loginReply(const QByteArray& encodeText, const QByteArray& authInfo)
{
    // The byte after the encode text is never read.
    return QByteArray("A") + littleEndianBytes<qint16>(qint16(encodeText.size())) + encodeText + '\0' + littleEndianBytes<qint16>(qint16(authInfo.size())) + authInfo;
}
}

TEST(PCAuthDataModel, ReadsEncodeTextAndAuthInfo)
{
    const QByteArray info("VerifyCode=0\r\nName=\xC6\xD6\xB7\xA2");
    const PCAuthDataModel model(loginReply("k3y", info));
    EXPECT_EQ(model.type(), 'A');
    EXPECT_EQ(model.encodeLength(), 3);
    EXPECT_EQ(model.encodeText(), QStringLiteral("k3y"));
    // 23 is the byte count: 19 ASCII bytes and then the four encoded bytes, which authInfo turns
    // into the text spelled here in UTF-8.
    EXPECT_EQ(model.authInfoLength(), 23);
    EXPECT_EQ(model.authInfo(), QString::fromUtf8("VerifyCode=0\r\nName=\xE6\xB5\xA6\xE5\x8F\x91"));
}

TEST(PCAuthDataModel, WithoutEncodeTextReadsAuthInfoAtOffsetFour)
{
    const QByteArray bytes = loginReply({}, "VerifyCode=0");
    // With no encode text, the auth length sits at offset 4 and the info starts at offset 6.
    ASSERT_EQ(bytes.mid(6), QByteArray("VerifyCode=0"));
    const PCAuthDataModel model(bytes);
    EXPECT_EQ(model.encodeLength(), 0);
    EXPECT_TRUE(model.encodeText().isNull());
    EXPECT_EQ(model.authInfoLength(), 12);
    EXPECT_EQ(model.authInfo(), QStringLiteral("VerifyCode=0"));
}

TEST(PCAuthDataModel, BelowFiveBytesEveryFieldStaysEmpty)
{
    const PCAuthDataModel model(QByteArray("A\x03\x00xy", 4));
    // Four bytes are fewer than the five the parser needs, so even the type stays 0.
    EXPECT_EQ(model.type(), 0);
    EXPECT_EQ(model.encodeLength(), 0);
    EXPECT_TRUE(model.encodeText().isNull());
    EXPECT_EQ(model.authInfoLength(), 0);
    EXPECT_TRUE(model.authInfo().isNull());
}

TEST(PCAuthDataModel, LengthsPastTheEndOrBadTextLeaveTheTextsOut)
{
    const PCAuthDataModel longEncode(QByteArray("A") + littleEndianBytes<qint16>(200) + "abc");
    // The length is reported as read, although only three bytes follow it; both texts stay null.
    EXPECT_EQ(longEncode.encodeLength(), 200);
    EXPECT_TRUE(longEncode.encodeText().isNull());
    EXPECT_TRUE(longEncode.authInfo().isNull());

    QByteArray longInfo = loginReply("k", "VerifyCode=0");
    // Cutting three bytes leaves 9 of the 12 bytes the length promises.
    longInfo.chop(3);
    EXPECT_TRUE(PCAuthDataModel(longInfo).authInfo().isNull());

    // Bytes that the text decoding rejects leave each text null.
    const PCAuthDataModel undecodable(loginReply("\xE9", QByteArray("\xFF\xFF", 2)));
    EXPECT_TRUE(undecodable.encodeText().isNull());
    EXPECT_TRUE(undecodable.authInfo().isNull());
}
