#include "Trade/LoginReportAddress.h"

#include "QStringPrinting.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

LoginReportAddress::Fields demoFields()
{
    return {"u100", "QovanStock1.0", "77", "12345678", "127.0.0.1:17666", "00-11-22-33-44-55", "880001"};
}

QString decoded(const QUrl& url, const QString& key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

TEST(LoginReportAddress, TheFieldsFollowOneAnotherInTheServicesOrder)
{
    EXPECT_EQ(LoginReportAddress::userInfo(demoFields()),
              QStringLiteral("userid=u100version=mac_QovanStock1.0qsid=77dlzh=12345678ip=127.0.0.1:17666"
                             "mac=00-11-22-33-44-55;callway=0loginmode=0zjzh=880001dumpState=0type=mac"));
    LoginReportAddress::Fields noMac = demoFields();
    noMac.macAddress = QString();
    EXPECT_TRUE(LoginReportAddress::userInfo(noMac).contains(QStringLiteral("ip=127.0.0.1:17666mac=;callway=0")));
}

TEST(LoginReportAddress, EveryValueComesBackAsItWasSent)
{
    const QUrl url = LoginReportAddress::address(QStringLiteral("http://127.0.0.1:18601"), QStringLiteral("20240105"),
                                                 demoFields());
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded)
                    .startsWith(QStringLiteral("http://127.0.0.1:18601/update/?p=upload_userinfo&v=20240105&qsid=77&userinfo=userid%3Du100")));
    EXPECT_EQ(decoded(url, QStringLiteral("userinfo")), LoginReportAddress::userInfo(demoFields()));

    LoginReportAddress::Fields awkward = demoFields();
    awkward.qsid = QStringLiteral("7&p=x#y");
    awkward.loginAccount = QStringLiteral("a+b=c&d#e%20 张");
    const QUrl sent(LoginReportAddress::address(QStringLiteral("http://127.0.0.1:18601"), QStringLiteral("20240105"),
                                                awkward)
                        .toString(QUrl::FullyEncoded));
    EXPECT_EQ(sent.fragment(), QString()) << "a \"#\" of a value starts no fragment";
    EXPECT_EQ(decoded(sent, QStringLiteral("p")), QStringLiteral("upload_userinfo"));
    EXPECT_EQ(decoded(sent, QStringLiteral("qsid")), awkward.qsid);
    EXPECT_EQ(decoded(sent, QStringLiteral("userinfo")), LoginReportAddress::userInfo(awkward));
}
