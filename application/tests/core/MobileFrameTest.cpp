#include "Deep_Layer/MiniHeadObject.h"
#include "Deep_Layer/OpenSessionObject.h"
#include "Deep_Layer/QVSocketSender.h"

#include "mobile/MobileDbFileBuilder.h"
#include "quote/QuoteFrameBuilder.h"
#include "quote/LittleEndianBytes.h"

#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
using B = MobileDbFileBuilder;

// The payload of one frame, checked against the frame head.
QByteArray payloadOf(const QByteArray& frame)
{
    const QByteArray payload = frame.mid(13);
    EXPECT_EQ(frame, QuoteFrameBuilder::frame(payload));
    return payload;
}

QByteArray mobileText(const QString& text) { return B::u16(0xFEFF) + B::units(text); }
}

TEST(MiniHeadObject, WritesTwentyEightBytesAndReadsTwentyFourOrTwentyEight)
{
    MiniHeadObject written;
    written.setHeadLength(3);
    written.setPid(0x01020304);
    written.setType(0x1A0005);
    written.setPageid(0xFF00);
    written.setDataLength(9);
    written.setFrameid(77);
    written.setTextLength(12);
    written.setLastAnsweredFrameId(5);
    written.setLastAnsweredTime(6);
    QByteArray bytes;
    EXPECT_EQ(written.copyToMem(&bytes), 28);
    EXPECT_EQ(written.copyToMem(nullptr), 0);
    EXPECT_EQ(bytes, B::u16(28) + B::u32(0x01020304) + B::u32(0x1A0005) + B::u16(0xFF00) + B::u32(9) + B::u32(77)
                         + B::u32(12) + B::u16(5) + B::u16(6));

    MiniHeadObject full;
    EXPECT_EQ(full.copyFromMem(bytes), 28);
    EXPECT_EQ(full.frameid(), 77u);
    EXPECT_EQ(full.lastAnsweredTime(), 6);

    QByteArray shortHead = bytes.left(24);
    shortHead.replace(0, 2, B::u16(24));
    MiniHeadObject reply;
    reply.setLastAnsweredFrameId(41);
    EXPECT_EQ(reply.copyFromMem(shortHead + "tail"), 24);
    EXPECT_EQ(reply.headLength(), 24);
    EXPECT_EQ(reply.textLength(), 12u);
    EXPECT_EQ(reply.lastAnsweredFrameId(), 41) << "a 24-byte head leaves the last fields as they were";

    MiniHeadObject none;
    EXPECT_EQ(none.copyFromMem(QByteArrayView()), 0);
    EXPECT_EQ(none.copyFromMem(bytes.left(23)), 0);
    EXPECT_EQ(none.copyFromMem(bytes.left(26)), 0) << "a head that says 28 needs 28 bytes";
    EXPECT_EQ(none.type(), 0u);
    EXPECT_EQ(MiniHeadObject::receiveHeadLength(), 24);
}

TEST(QVSocketSender, MobileFrameCarriesTheHeadAndTheTextAsUtf16WithAByteOrderMark)
{
    QVSocketSender sender;
    const QByteArray payload = payloadOf(sender.createDataWithText(QStringLiteral("id=1&码"), 33, 0x70005));
    const QByteArray text = mobileText(QStringLiteral("id=1&码"));
    EXPECT_EQ(payload, B::u16(28) + B::u32(1) + B::u32(0x70005) + B::u16(0xFF00) + B::u32(0) + B::u32(33)
                           + B::u32(quint32(text.size())) + B::u16(0) + B::u16(0) + text);
    EXPECT_EQ(sender.pctid(), 1);
}

TEST(QVSocketSender, TypesThatSendNothingStillCountAPacket)
{
    for (quint32 type : {70024u, 70033u}) {
        QVSocketSender sender;
        EXPECT_TRUE(sender.createDataWithText(QStringLiteral("id=1"), 1, type).isEmpty()) << type;
        EXPECT_EQ(littleEndianAt<quint32>(payloadOf(sender.createDataWithText(QStringLiteral("id=2"), 1, 70025)), 2), 2u) << type;
    }
}

TEST(QVSocketSender, EncipheredFamilyPadsItsBodyToEightAndSetsBit28)
{
    struct Case
    {
        QString text;
        qsizetype padding;
    };
    // Body = 6 + 2 (mark) + 2 x characters; padded to a multiple of 8.
    const QList<Case> cases{{QString(), 0}, {QStringLiteral("a"), 6}, {QStringLiteral("abcd"), 0}, {QStringLiteral("abcde"), 6}};
    for (const Case& c : cases) {
        QVSocketSender sender;
        sender.setPctid(0x12344);
        const QByteArray payload = payloadOf(sender.createDataWithText(c.text, 8, 0xA0102));
        const QByteArray text = mobileText(c.text);
        const QByteArray body = payload.mid(28);
        EXPECT_EQ(body.size() % 8, 0) << c.text.toStdString();
        EXPECT_EQ(body, B::u16(0x2345) + B::u16(0) + B::u16(0x0102) + text + QByteArray(c.padding, '\0'));
        EXPECT_EQ(littleEndianAt<quint32>(payload, 6), 0x100A0102u);
        EXPECT_EQ(littleEndianAt<quint32>(payload, 20), quint32(text.size()));
        EXPECT_EQ(littleEndianAt<quint32>(payload, 12), quint32(body.size() - text.size())) << "dataLength = body - text";
    }
}

TEST(QVSocketSender, InitFrameResetsTheCounterSoTheNextRequestCarriesOne)
{
    QVSocketSender sender;
    sender.createDataWithText(QStringLiteral("a"), 1, 1);
    sender.createDataWithText(QStringLiteral("b"), 1, 1);
    EXPECT_EQ(sender.pctid(), 2);
    const QByteArray init = OpenSessionObject().buildInitData();
    EXPECT_EQ(sender.createDataWithInitData(init), QuoteFrameBuilder::frame(init));
    EXPECT_EQ(sender.pctid(), 0);
    EXPECT_EQ(littleEndianAt<quint32>(payloadOf(sender.createDataWithText(QStringLiteral("c"), 1, 1)), 2), 1u);
}

TEST(OpenSessionObject, InitPacketIsTheHeadTheCountedTextAndAnEmptySecondText)
{
    const OpenSessionObject session;
    const QStringList lines = session.authInfo().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 23);
    EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with CR LF";
    EXPECT_EQ(lines.first(), QStringLiteral("ScreenWidth=750"));
    EXPECT_EQ(lines[1], QStringLiteral("ScreenHeight=1134"));
    EXPECT_EQ(lines[5], QStringLiteral("app=iPhone"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^udid=[0-9a-f]{32}$")).match(lines[6]).hasMatch()) << lines[6].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^OpenUdid=[0-9a-f]{40}$")).match(lines[7]).hasMatch());
    EXPECT_EQ(lines[13], QStringLiteral("for=lmo_am_iphone_login"));
    EXPECT_EQ(lines[21], QStringLiteral("sysVer=8.1"));

    const QByteArray text = mobileText(session.authInfo());
    EXPECT_EQ(session.dataFormat(), text);
    EXPECT_EQ(session.buildInitData(), B::u16(28) + B::u32(0) + B::u32(0x70000) + B::u16(0xFF00)
                                           + B::u32(quint32(text.size() + 4)) + B::u32(0) + B::u32(0) + B::u16(0)
                                           + B::u16(0) + B::u16(quint16(text.size() / 2)) + text + B::u16(0));
}

TEST(OpenSessionObject, TextTooLongForItsCountGivesNoPacket)
{
    OpenSessionObject session;
    session.setAuthInfo(QString(0xFFFF, QLatin1Char('x')));
    EXPECT_TRUE(session.buildInitData().isEmpty()) << "65535 characters and the mark need 65536 units";
    session.setAuthInfo(QString(0xFFFE, QLatin1Char('x')));
    EXPECT_EQ(littleEndianAt<quint16>(session.buildInitData(), 28), 0xFFFF);
}
