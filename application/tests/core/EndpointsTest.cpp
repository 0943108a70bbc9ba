#include "Platform/Endpoints.h"

#include "Platform/PropertyList.h"
#include "Platform/WebUrl.h"

#include "FreshProcess.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QStringList hostsOf(const Endpoints& endpoints)
{
    return {endpoints.passportHost(), endpoints.accountHost(), endpoints.registrationHost(),
            endpoints.selfStockHost(), endpoints.noticeHost(),  endpoints.avatarHost(),
            endpoints.feedbackHost(),  endpoints.voteHost(),    endpoints.communityHost(),
            endpoints.newsHost(),      endpoints.stockPickingHost(), endpoints.brokerServiceHost(),
            endpoints.tradeWebHost(),  endpoints.valueAddedServiceHost(), endpoints.resourceServiceHost(),
            endpoints.dataWebServiceHost(), endpoints.activityHost()};
}

QString overrideFile(const QTemporaryDir& dir, const QVariantMap& values)
{
    const QString path = dir.filePath(QStringLiteral("endpoints.plist"));
    EXPECT_TRUE(PropertyList::write(values, path));
    return path;
}

} // namespace

TEST(Endpoints, BundledDefaultsAreComplete)
{
    const Endpoints endpoints = Endpoints::load(QString());

    EXPECT_FALSE(endpoints.quoteHost().isEmpty());
    EXPECT_EQ(endpoints.quotePort(), 9601);
    EXPECT_EQ(endpoints.quoteAddresses().size(), 4);
    EXPECT_FALSE(endpoints.reachabilityHost().isEmpty());
    // The passport request carries the password.
    EXPECT_EQ(QUrl(endpoints.passportHost()).scheme(), QStringLiteral("https"));
    for (const QString& host : hostsOf(endpoints)) {
        EXPECT_TRUE(WebUrl::isWeb(QUrl(host))) << host.toStdString();
        EXPECT_FALSE(host.endsWith(QLatin1Char('/'))) << host.toStdString();
    }
    EXPECT_TRUE(WebUrl::isWeb(QUrl(endpoints.updateAddress())));
    for (const QString& base : {endpoints.companyProfileBase(), endpoints.diagnosisBase()}) {
        EXPECT_TRUE(WebUrl::isWeb(QUrl(base))) << base.toStdString();
        EXPECT_FALSE(base.endsWith(QLatin1Char('/'))) << base.toStdString();
    }
    const QString table = endpoints.selfStockCodecTable();
    EXPECT_EQ(table.size(), 64);
    EXPECT_EQ(QSet<QChar>(table.begin(), table.end()).size(), 64);
}

TEST(Endpoints, OverrideFileReplacesTheValuesItNames)
{
    QTemporaryDir dir;
    const QStringList loopback{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"),
                               QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};
    const QString table = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    const Endpoints bundled = Endpoints::load(QString());

    const Endpoints endpoints = Endpoints::load(overrideFile(dir, {
        {QStringLiteral("QuoteHost"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("QuotePort"), 19601},
        {QStringLiteral("QuoteAddresses"), loopback},
        {QStringLiteral("PassportHost"), QStringLiteral("http://127.0.0.1:18080/")},
        {QStringLiteral("RegistrationHost"), QStringLiteral("http://127.0.0.1:18081")},
        {QStringLiteral("UpdateAddress"), QStringLiteral("http://127.0.0.1:18080/update?v=2")},
        {QStringLiteral("SelfStockCodecTable"), table},
        {QStringLiteral("CompanyProfileBase"), QStringLiteral("http://127.0.0.1:18080/f10/")},
    }));

    EXPECT_EQ(endpoints.quoteHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(endpoints.quotePort(), 19601);
    EXPECT_EQ(endpoints.quoteAddresses(), loopback);
    EXPECT_EQ(endpoints.passportHost(), QStringLiteral("http://127.0.0.1:18080"));
    EXPECT_EQ(endpoints.registrationPage(), QStringLiteral("http://127.0.0.1:18081/register?act=enter_client"))
        << "the page follows its host";
    EXPECT_EQ(endpoints.updateAddress(), QStringLiteral("http://127.0.0.1:18080/update?v=2"));
    EXPECT_EQ(endpoints.selfStockCodecTable(), table);
    EXPECT_EQ(endpoints.companyProfileBase(), QStringLiteral("http://127.0.0.1:18080/f10")) << "a path, no slash";
    EXPECT_EQ(endpoints.diagnosisBase(), bundled.diagnosisBase());
    EXPECT_EQ(endpoints.noticeHost(), bundled.noticeHost());
    EXPECT_EQ(endpoints.communityHost(), bundled.communityHost());
}

TEST(Endpoints, MalformedOverridesAreLoggedAndIgnored)
{
    const Endpoints bundled = Endpoints::load(QString());
    const std::pair<const char*, QVariant> cases[] = {
        {"QuoteHost", QString()},
        {"QuoteHost", QStringLiteral("two words")},
        {"QuotePort", 0},
        {"QuotePort", 70000},
        {"QuotePort", QStringLiteral("http")},
        {"QuoteAddresses", QVariantList{}},
        {"QuoteAddresses", QVariantList{QStringLiteral("127.0.0.1"), QStringLiteral("hq.example")}},
        {"QuoteAddresses", QStringLiteral("127.0.0.1")},
        {"PassportHost", QStringLiteral("ftp://127.0.0.1")},
        {"PassportHost", QStringLiteral("http://127.0.0.1/verify")},
        {"NoticeHost", QStringLiteral("javascript:alert(1)")},
        {"UpdateAddress", QStringLiteral("file:///tmp/update")},
        {"CompanyProfileBase", QStringLiteral("file:///tmp/f10")},
        {"CompanyProfileBase", QStringLiteral("http://127.0.0.1/f10?code=")},
        {"DiagnosisBase", QStringLiteral("http://127.0.0.1/zg#top")},
        {"SelfStockCodecTable", QStringLiteral("ABC")},
        {"SelfStockCodecTable", QString(64, QLatin1Char('A'))},
        {"SelfStockCodecTable", QStringLiteral("=BCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")},
        {"Unknown", QStringLiteral("http://127.0.0.1")},
    };

    for (const auto& [key, value] : cases) {
        QTemporaryDir dir;
        LogCapture log;
        const Endpoints endpoints = Endpoints::load(overrideFile(dir, {{QString::fromLatin1(key), value}}));

        EXPECT_TRUE(log.contains(QString::fromLatin1(key))) << key;
        EXPECT_EQ(endpoints.quoteHost(), bundled.quoteHost()) << key;
        EXPECT_EQ(endpoints.quotePort(), bundled.quotePort()) << key;
        EXPECT_EQ(endpoints.quoteAddresses(), bundled.quoteAddresses()) << key;
        EXPECT_EQ(hostsOf(endpoints), hostsOf(bundled)) << key;
        EXPECT_EQ(endpoints.updateAddress(), bundled.updateAddress()) << key;
        EXPECT_EQ(endpoints.companyProfileBase(), bundled.companyProfileBase()) << key;
        EXPECT_EQ(endpoints.diagnosisBase(), bundled.diagnosisBase()) << key;
        EXPECT_EQ(endpoints.selfStockCodecTable(), bundled.selfStockCodecTable()) << key;
    }
}

TEST(Endpoints, UnreadableOverrideFileKeepsTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("endpoints.plist"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>QuotePort</key><integer>1");
    file.close();
    LogCapture log;

    const Endpoints endpoints = Endpoints::load(path);

    EXPECT_EQ(endpoints.quotePort(), 9601);
    EXPECT_EQ(endpoints.quoteHost(), Endpoints::load(QString()).quoteHost());
    EXPECT_TRUE(log.contains(path));
}

TEST(Endpoints, SharedInstanceReadsTheFileNamedInTheEnvironment)
{
    // The shared instance reads the environment when first used, maybe by an earlier test here.
    if (!FreshProcess::runsHere())
        return;
    QTemporaryDir dir;
    qputenv(Endpoints::OverrideVariable,
            QFile::encodeName(overrideFile(dir, {{QStringLiteral("QuoteHost"), QStringLiteral("127.0.0.1")}})));

    EXPECT_EQ(Endpoints::sharedInstance().quoteHost(), QStringLiteral("127.0.0.1"));
    qunsetenv(Endpoints::OverrideVariable);
}
