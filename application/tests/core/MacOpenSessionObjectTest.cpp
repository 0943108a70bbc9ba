#include "Public/MacOpenSessionObject.h"

#include "Fixtures.h"
#include "Platform/Gb18030Codec.h"
#include "Public/CustomInfo.h"
#include "Public/ProjectAndDeviceInfoManager.h"
#include "quote/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QtEndian>

namespace {

// The auth text of a packet, after its 12-byte locale head and 2-byte length.
QString authTextOf(const QByteArray& packet)
{
    const quint16 length = littleEndianAt<quint16>(packet, 12);
    EXPECT_EQ(packet.size(), 14 + length);
    return Gb18030Codec::decode(packet.mid(14, length));
}

QString lineValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

MacOpenSessionObject sessionObject(const QString& passport, const QString& signature)
{
    MacOpenSessionObject object;
    object.setPassport(passport);
    object.setSignature(signature);
    object.setVersion(QStringLiteral("mac_0.1"));
    object.setMacAddress(QStringLiteral("0a:1b:2c:3d:4e:5f"));
    object.setUserName(QStringLiteral("张三"));
    return object;
}

}

TEST(MacOpenSessionObject, PacketCarriesTheAuthLinesInOrder)
{
    MacOpenSessionObject object = sessionObject(QStringLiteral("x=1|M_QS=90|signlength=128|y=2"), QStringLiteral("BAAB"));
    const auto packet = object.buildInitData();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->left(12), QByteArray("\x41\x09\x00zh_CN.GBK", 12));

    const QString text = authTextOf(*packet);
    EXPECT_EQ(text, object.authInfo());
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n')));
    const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
    QStringList keys;
    for (const QString& line : lines)
        keys.append(line.section(QLatin1Char('='), 0, 0));
    EXPECT_EQ(keys, (QStringList{"Ask", "VerifyType", "passport64", "C-Version", "Mac64", "UserName"}));
    EXPECT_EQ(lines.at(0), QStringLiteral("Ask=login"));
    EXPECT_EQ(lines.at(1), QStringLiteral("VerifyType=1"));
    EXPECT_EQ(lineValue(lines, "C-Version"), QStringLiteral("mac_0.1"));
    EXPECT_EQ(QByteArray::fromBase64(lineValue(lines, "Mac64").toLatin1()), QByteArray("0a:1b:2c:3d:4e:5f"));
    EXPECT_EQ(lineValue(lines, "UserName"), QStringLiteral("张三"));

    const QByteArray block = QByteArray::fromBase64(lineValue(lines, "passport64").toLatin1());
    const QByteArray body = Gb18030Codec::encode(u"x=1\nM_qs=7000\n");
    EXPECT_EQ(littleEndianAt<quint16>(block, 0), 5 + 2 + body.size());
    EXPECT_EQ(block.at(2), '\x36');
    EXPECT_EQ(littleEndianAt<quint16>(block, 3), 2);
    EXPECT_EQ(block.mid(5, 2), QByteArray("\x01\x10", 2));
    EXPECT_EQ(block.mid(7), body);
    EXPECT_EQ(object.passport(), QStringLiteral("x=1|M_qs=7000|signlength=128|y=2"));
}

TEST(MacOpenSessionObject, PassportBody)
{
    struct Case
    {
        const char* passport;
        const char* body;
    };
    const Case cases[] = {
        {"x=1|M_QS=90|signlength=128|y=2", "x=1\nM_qs=7000\n"},
        {"a=1|b=2|", "a=1\nb=2\n"},
        {"a=1|M_qs=91|signlength=4", "a=1\nM_qs=91\n"},
        {"a=1|m_qs=90|M_qs=90|b=2", "a=1\nM_qs=7000\nM_qs=90\nb=2"},
        {"", ""},
    };
    for (const Case& c : cases) {
        MacOpenSessionObject object = sessionObject(QString::fromUtf8(c.passport), QString());
        const auto packet = object.buildInitData();
        ASSERT_TRUE(packet) << c.passport;
        const QStringList lines = authTextOf(*packet).split(QLatin1Char('\n'));
        const QByteArray block = QByteArray::fromBase64(lineValue(lines, "passport64").toLatin1());
        EXPECT_EQ(littleEndianAt<quint16>(block, 3), 0) << c.passport;
        EXPECT_EQ(block.mid(5), QByteArray(c.body)) << c.passport;
    }
}

TEST(MacOpenSessionObject, BrokerIdComesFromTheCustomisationResource)
{
    CustomInfo::setResourcePath(fixturePath(QStringLiteral("dingzhi-broker.plist")));
    EXPECT_EQ(MacOpenSessionObject::brokerId(), QStringLiteral("7012"));
    MacOpenSessionObject object = sessionObject(QStringLiteral("M_qs=90|signlength=1"), QString());
    ASSERT_TRUE(object.buildInitData());
    EXPECT_EQ(object.passport(), QStringLiteral("M_qs=7012|signlength=1"));
    CustomInfo::setResourcePath(QStringLiteral("/nonexistent/dingzhi.plist"));
    EXPECT_EQ(MacOpenSessionObject::brokerId(), QStringLiteral("7000"));
    CustomInfo::setResourcePath(QString());
}

TEST(MacOpenSessionObject, SignatureTwoCharactersAByte)
{
    const struct
    {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"BA", QByteArray("\x01", 1)}, {"AB", QByteArray("\x10", 1)},   {"PP", QByteArray("\xFF", 1)},
        {"BAABC", QByteArray("\x01\x10", 2)}, {"A", QByteArray()}, {"", QByteArray()},
    };
    for (const auto& c : cases) {
        MacOpenSessionObject object;
        object.setSignature(QString::fromLatin1(c.text));
        EXPECT_EQ(object.encodeQVSigature(), c.bytes) << c.text;
    }
}

TEST(MacOpenSessionObject, RefusesWhatItsLengthsCannotCarry)
{
    const QString longText(66000, QLatin1Char('a'));
    struct Case
    {
        const char* name;
        QString passport;
        QString signature;
        QString userName;
    };
    const Case cases[] = {
        {"passport block over 65535", longText, QString(), QStringLiteral("u")},
        {"signature over 65535", QString(), QString(2 * 66000, QLatin1Char('A')), QStringLiteral("u")},
        // A 60000-byte block fits, but its Base64 makes the auth text too long.
        {"auth text over 65535", QString(60000, QLatin1Char('a')), QString(), QStringLiteral("u")},
        {"user name over 65535", QString(), QString(), longText},
        {"line break in the user name", QString(), QString(), QStringLiteral("u\nAsk=other")},
    };
    for (const Case& c : cases) {
        MacOpenSessionObject object = sessionObject(c.passport, c.signature);
        object.setUserName(c.userName);
        const QString before = object.authInfo();
        EXPECT_FALSE(object.buildInitData()) << c.name;
        EXPECT_EQ(object.authInfo(), before) << c.name;
    }
    MacOpenSessionObject nullAuth;
    nullAuth.setAuthInfo(QString());
    EXPECT_FALSE(nullAuth.buildInitData());

    MacOpenSessionObject fits = sessionObject(QString(40000, QLatin1Char('a')), QString());
    EXPECT_TRUE(fits.buildInitData());
}

TEST(ProjectAndDeviceInfoManager, ReportsVersionAddressAndProduct)
{
    ProjectAndDeviceInfoManager manager;
    EXPECT_EQ(manager.getProjectVersion(), QStringLiteral("mac_") + ProjectAndDeviceInfoManager::applicationVersion());
    EXPECT_FALSE(ProjectAndDeviceInfoManager::applicationVersion().isEmpty());
    EXPECT_EQ(ProjectAndDeviceInfoManager::getProductName(), QStringLiteral("LumeoMac版"));
    EXPECT_EQ(manager.getMacAddressFromGoogleFunction(), QString());

    const QString address = manager.getMacAddress();
    static const QRegularExpression format(QStringLiteral("^([0-9a-f]{2}:){5}[0-9a-f]{2}$"));
    EXPECT_TRUE(address.isEmpty() || format.match(address).hasMatch()) << address.toStdString();
    EXPECT_EQ(manager.macAddress(), address);
    manager.setMacAddress(QStringLiteral("cached"));
    EXPECT_EQ(manager.getMacAddress(), QStringLiteral("cached"));
}
