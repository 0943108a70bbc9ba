/*
 * Google Test cases for the machine-identity helpers in tools: dotted-address validation,
 * host-name trimming, product and version read through JYPlistManage, and the hardware address.
 * One test starts eight threads that make their first identity calls together and requires
 * identical answers from all of them. The hardware-address test compares getMacAddr with
 * NetworkInterfaces::firstHardwareAddress, so it skips on machines without a running interface.
 */
#include "Trade/tools.h"

#include "Platform/NetworkInterfaces.h"
#include "Platform/PropertyList.h"
#include "Trade/JYPlistManage.h"

#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(tools, DottedAddressesNeedFourGroupsUpTo255NotAllZero)
{
    // Accepted forms include a leading zero within three digits and an all-zero prefix. Rejected
    // forms include four-digit groups even of small value, empty groups, surrounding spaces,
    // trailing letters, signs, a group over 255, and the all-zero address.
    const std::pair<const char*, bool> cases[] = {
        {"255.9.1.1", true},   {"192.168.0.1", true}, {"0.0.0.1", true},   {"010.1.1.1", true},
        {"0.0.0.0", false},    {"1.2.3", false},      {"1.2.3.4.5", false}, {"256.1.1.1", false},
        {"1..2.3", false},     {"1.2.3.4 ", false},   {" 1.2.3.4", false}, {"1.2.3.", false},
        {".1.2.3", false},     {"1.2.3.4a", false},   {"1000.1.1.1", false}, {"0001.1.1.1", false},
        {"", false},           {"-1.2.3.4", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(tools::isValidIP(text), valid) << '"' << text << '"';
    // A null pointer is answered false instead of being dereferenced.
    EXPECT_FALSE(tools::isValidIP(nullptr));
}

TEST(tools, TheHostNameLosesATrailingLocalDomain)
{
    // Only a trailing ".local" with a name in front of it is removed. A bare ".local",
    // ".localdomain" and a ".local" in the middle all stay unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"office-mac.local", "office-mac"},
        {"office-mac", "office-mac"},
        {".local", ".local"},
        {"desk.localdomain", "desk.localdomain"},
        {"a.local.b", "a.local.b"},
        {"", ""},
    };
    for (const auto& [host, name] : cases)
        EXPECT_EQ(tools::pcNameFromHostName(QString::fromLatin1(host)), QLatin1String(name)) << host;
}

TEST(tools, ProductAndVersionComeFromTheBundleList)
{
    QTemporaryDir dir;
    const QString both = dir.filePath(QStringLiteral("both.plist"));
    const QString versionOnly = dir.filePath(QStringLiteral("version.plist"));
    // The first list holds both product and version, and the second holds a version only.
    ASSERT_TRUE(PropertyList::write(QVariantMap{{"ProductVersion", QVariantMap{{"product", "P"}, {"version", "1.0"}}}}, both));
    ASSERT_TRUE(PropertyList::write(QVariantMap{{"ProductVersion", QVariantMap{{"version", "2.0"}}}}, versionOnly));
    const JYPlistManage bothList(both);
    const JYPlistManage versionList(versionOnly);
    const JYPlistManage missingList(dir.filePath(QStringLiteral("absent.plist")));

    // Product and version are joined with no separator. A missing product leaves just the version,
    // and a missing file gives empty text.
    EXPECT_EQ(tools::getTradeProductAndVersion(&bothList), QStringLiteral("P1.0"));
    EXPECT_EQ(tools::getTradeProductAndVersion(&versionList), QStringLiteral("2.0"));
    EXPECT_EQ(tools::getTradeProductAndVersion(&missingList), QString(""));
    // With no argument, the helper reads the list bundled with the application.
    EXPECT_EQ(tools::getTradeProductAndVersion(), QStringLiteral("QovanStock1.0.0")) << "the bundled list";
}

TEST(tools, ConcurrentFirstCallsShareOneIdentity)
{
    // All eight threads make their first calls at the same moment. Each result must equal thread
    // 0's, so a concurrent first computation may not produce differing values.
    constexpr int Threads = 8;
    // getLocalIP returns an optional, which is empty when the machine has no usable address.
    std::vector<std::optional<QString>> addresses(Threads);
    std::vector<QString> names(Threads);
    std::vector<QString> serials(Threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i) {
        threads.emplace_back([&, i] {
            addresses[size_t(i)] = tools::getLocalIP();
            names[size_t(i)] = tools::getPCName();
            serials[size_t(i)] = tools::getCPUSerial();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 1; i < Threads; ++i) {
        EXPECT_EQ(addresses[size_t(i)], addresses[0]);
        EXPECT_EQ(names[size_t(i)], names[0]);
        EXPECT_EQ(serials[size_t(i)], serials[0]);
    }
    EXPECT_EQ(names[0], tools::pcNameFromHostName(QSysInfo::machineHostName()));
    // The serial is three dash-separated groups of eight upper-case hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{8}-[0-9A-F]{8}$")).match(serials[0]).hasMatch())
        << serials[0].toStdString();
    // The address is checked only when one was found.
    if (addresses[0]) {
        EXPECT_TRUE(tools::isValidIP(addresses[0]->toLatin1().constData())) << addresses[0]->toStdString();
    }
}

TEST(tools, TheHardwareAddressIsSixUpperCaseHexPairs)
{
    const std::optional<QByteArray> hardware = NetworkInterfaces::firstHardwareAddress();
    const std::optional<QString> text = tools::getMacAddr();
    // Text must exist exactly when the platform reports a hardware address.
    ASSERT_EQ(text.has_value(), hardware.has_value());
    if (!text)
        GTEST_SKIP() << "no running interface with a hardware address here";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$")).match(*text).hasMatch())
        << text->toStdString();
    // Removing the dashes and decoding the hex must return the raw bytes, which proves byte order
    // is kept.
    EXPECT_EQ(QByteArray::fromHex(text->toLatin1().replace('-', "")), *hardware);
}
