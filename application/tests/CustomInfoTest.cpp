/*
 * Tests CustomInfo, which reads a customisation property list into a dictionary, and ServerInfo,
 * which parses one name=address:port server entry. The cases cover flag and integer lookups with
 * defaults, filtering of the '|'-separated server list, and the cursor over that list. They also
 * cover the broker data folder under the documents directory, when a saved copy of the broker file
 * is reused or replaced, and the process-wide shared instance. Sandbox gives each test its own
 * documents folder and a temporary folder in which plists are written with PropertyList::write.
 */
#include "Public/CustomInfo.h"

#include "Fixtures.h"
#include "Platform/PropertyList.h"
#include "TemporaryDocuments.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <limits>

#include <unistd.h>

namespace {

// A documents folder of its own, and customisation files written on demand.
struct Sandbox
{
    QString documents() const { return docs.path(); }

    // EXPECT_TRUE records a failed write without stopping the test, and the path is returned
    // either way. Reusing a name overwrites the earlier file.
    QString resource(const QVariantMap& values, const QString& name = QStringLiteral("dingzhi.plist"))
    {
        const QString path = resources.filePath(name);
        EXPECT_TRUE(PropertyList::write(values, path));
        return path;
    }

    // Every call overwrites dingzhi.plist in the temporary folder with a one-entry dictionary.
    CustomInfo withValue(const QString& key, const QVariant& value) { return CustomInfo(resource({{key, value}})); }

    TemporaryDocuments docs;
    QTemporaryDir resources;
};

} // namespace

TEST(ServerInfo, ReadsOneEntryOfTheServerList)
{
    struct Case
    {
        const char* entry;
        const char* name;
        const char* addr;
        quint16 port;
        bool legal;
    };
    // A port outside 1..65535, empty or unparsable gives port 0 and an illegal entry. A leading
    // space and trailing letters after the digits still parse, so ' 9601abc' gives 9601. An empty
    // name is allowed. An address such as '1.2.3' keeps its name and port but is not legal. A
    // second '=' or ':', or no ':' at all, leaves every field empty.
    const Case cases[] = {
        {"A=1.2.3.4:9601", "A", "1.2.3.4", 9601, true},
        {"主站=quote.example:65535", "主站", "quote.example", 65535, true},
        {"=1.2.3.4:1", "", "1.2.3.4", 1, true},
        {"B=1.2.3.5:0", "B", "1.2.3.5", 0, false},
        // A mistyped port is unusable instead of connecting to port 4464.
        {"x=1.2.3.4:70000", "x", "1.2.3.4", 0, false},
        {"x=1.2.3.4:65536", "x", "1.2.3.4", 0, false},
        {"x=1.2.3.4:-1", "x", "1.2.3.4", 0, false},
        {"x=1.2.3.4:99999999999999999999", "x", "1.2.3.4", 0, false},
        {"x=1.2.3.4: 9601abc", "x", "1.2.3.4", 9601, true},
        {"x=1.2.3.4:", "x", "1.2.3.4", 0, false},
        {"short=1.2.3:80", "short", "1.2.3", 80, false},
        {"C=5.6.7.8", "", "", 0, false},
        {"a=b=c:1", "", "", 0, false},
        {"x=1.2.3.4:80:81", "", "", 0, false},
        {"A", "", "", 0, false},
        {"", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const ServerInfo server(QString::fromUtf8(c.entry));
        EXPECT_EQ(server.name(), QString::fromUtf8(c.name));
        EXPECT_EQ(server.addr(), QString::fromUtf8(c.addr));
        EXPECT_EQ(server.port(), c.port);
        EXPECT_EQ(server.isLegal(), c.legal);
    }
}

TEST(CustomInfo, ServerListKeepsOnlyUsableEntriesInOrder)
{
    Sandbox s;
    struct Case
    {
        const char* list;
        QStringList names;
    };
    // Only legal entries survive, in file order, and the empty entries from a trailing '||' are
    // dropped.
    const Case cases[] = {
        {"A=1.2.3.4:9601|B=1.2.3.5:0|C=5.6.7.8", {QStringLiteral("A")}},
        {"x=1.2.3.4:70000", {}},
        {"B=1.2.3.5:9602|A=1.2.3.4:9601||", {QStringLiteral("B"), QStringLiteral("A")}},
        {"A", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const CustomInfo info = s.withValue(QStringLiteral("HQSERVER"), QString::fromUtf8(c.list));
        QStringList names;
        for (const ServerInfo& server : info.getServers())
            names.append(server.name());
        EXPECT_EQ(names, c.names);
        // loadServer on the same key gives the same list. lastIndex is the index of the last
        // entry, or -1 when the list is empty, and the cursor starts at 0.
        EXPECT_EQ(info.loadServer(QStringLiteral("HQSERVER")), info.getServers());
        EXPECT_EQ(info.lastIndex(), c.names.size() - 1);
        EXPECT_EQ(info.currHqServerIndex(), 0);
    }
    // A non-text HQSERVER value gives no servers.
    EXPECT_TRUE(s.withValue(QStringLiteral("HQSERVER"), qint64(5)).getServers().isEmpty());
}

TEST(CustomInfo, FlagsAndIntegersReadEveryPlainValueAndFallBackOtherwise)
{
    Sandbox s;
    struct Case
    {
        const char* name;
        QVariant value;
        bool flag; // with default false
        qint64 integer; // with default -7
    };
    // Booleans read as 1 and 0. Reals truncate toward zero (2.5 gives 2, -2.5 gives -2) and 1e30
    // clamps to the qint64 maximum. A string is a true flag when it is YES, true or a non-zero
    // number. Its integer is the leading signed number after spaces (' +0012x' gives 12), or 0
    // when there is none. Lists and dictionaries give the default for both.
    const Case cases[] = {
        {"True", true, true, 1},
        {"False", false, false, 0},
        {"One", qint64(1), true, 1},
        {"Zero", qint64(0), false, 0},
        {"Real", 2.5, true, 2},
        {"NegativeReal", -2.5, true, -2},
        {"HugeReal", 1e30, true, std::numeric_limits<qint64>::max()},
        {"Yes", QStringLiteral("YES"), true, 0},
        {"LowerTrue", QStringLiteral("true"), true, 0},
        {"No", QStringLiteral("NO"), false, 0},
        {"PaddedNumber", QStringLiteral(" +0012x"), true, 12},
        {"NegativeNumber", QStringLiteral("-3"), true, -3},
        {"ZeroText", QStringLiteral("000"), false, 0},
        {"EmptyText", QString(), false, 0},
        {"List", QVariantList{true}, false, -7},
        {"Dictionary", QVariantMap{{QStringLiteral("a"), true}}, false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CustomInfo info = s.withValue(QStringLiteral("FLAG"), c.value);
        EXPECT_EQ(info.getBooleanValueOfKey(QStringLiteral("FLAG"), false), c.flag);
        EXPECT_EQ(info.getIntegerValueOfKey(QStringLiteral("FLAG"), -7), c.integer);
        EXPECT_EQ(info.getValueOfKey(QStringLiteral("FLAG")), c.value);
        // The defaults passed for absent keys are chosen to differ from the false and -7 used
        // above, so a default that leaked from the present key would be caught.
        EXPECT_TRUE(info.getBooleanValueOfKey(QStringLiteral("ABSENT"), true));
        EXPECT_EQ(info.getIntegerValueOfKey(QStringLiteral("ABSENT"), 3), 3);
    }
}

// The file holds false under the empty key, yet an empty key still returns whichever default is
// passed.
TEST(CustomInfo, EmptyKeyGivesTheDefaultEvenWhenTheFileHasOne)
{
    Sandbox s;
    const CustomInfo info = s.withValue(QString(), false);
    ASSERT_TRUE(info.configInfo()->contains(QString()));
    EXPECT_TRUE(info.getBooleanValueOfKey(QString(), true));
    EXPECT_FALSE(info.getBooleanValueOfKey(QString(), false));
    EXPECT_EQ(info.getIntegerValueOfKey(QString(), 9), 9);
}

// BundledResource does not exist in this build, so it behaves like any missing file. For it, for a
// missing file and for a truncated plist, configInfo is null and every lookup takes its default.
// The save path is also the documents folder plus '/', and nothing is created there.
TEST(CustomInfo, WithoutAResourceEveryFlagTakesItsDefault)
{
    Sandbox s;
    const QString bundled = QString::fromLatin1(CustomInfo::BundledResource);
    ASSERT_FALSE(QFile::exists(bundled)) << "the normal build is the maker's edition";
    // Written first as an empty dictionary, then overwritten with an unterminated plist so that
    // reading it fails.
    const QString broken = s.resource({}, QStringLiteral("broken.plist"));
    ASSERT_TRUE(writeBytes(broken, "<plist><dict>"));
    for (const QString& path : {bundled, s.resources.filePath(QStringLiteral("missing.plist")), broken}) {
        SCOPED_TRACE(path.toStdString());
        const CustomInfo info(path);
        EXPECT_FALSE(info.configInfo());
        EXPECT_FALSE(info.isQSCustomizedVersion());
        EXPECT_TRUE(info.getQSName().isNull());
        EXPECT_FALSE(info.isQS(QString()));
        for (const char* key : {"QSCUSTOMIZED", "HIDEMG", "SimplePasswordCheck", "HasRiskTest", "CALC_ZICHAN"}) {
            EXPECT_TRUE(info.getBooleanValueOfKey(QString::fromLatin1(key), true));
            EXPECT_FALSE(info.getBooleanValueOfKey(QString::fromLatin1(key), false));
        }
        EXPECT_EQ(info.getIntegerValueOfKey(QStringLiteral("MODPWDTYPE"), 3), 3);
        EXPECT_FALSE(info.getValueOfKey(QStringLiteral("USER")).isValid());
        EXPECT_TRUE(info.getServers().isEmpty());
        EXPECT_EQ(info.lastIndex(), -1);
        EXPECT_EQ(info.getSaveDataPathWithSubDir(QString()), s.documents() + QLatin1Char('/'));
        EXPECT_TRUE(QDir(s.documents()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
    // With no path ever set, resourcePath reports the bundled one.
    EXPECT_EQ(CustomInfo::resourcePath(), bundled);
}

// The broker fixture names itself through getQSName, and its data folder is that name under
// documents. For an empty subdirectory that folder comes back without a trailing slash, whereas
// the maker's edition gets documents plus '/'. Loading copies the fixture byte for byte into the
// folder as dingzhi.plist and leaves no other file there, hidden ones included.
TEST(CustomInfo, BrokerFileIsKeptInTheBrokerDataFolder)
{
    Sandbox s;
    const QString bundle = fixturePath(QStringLiteral("dingzhi-broker.plist"));
    const CustomInfo info(bundle);

    EXPECT_TRUE(info.isQSCustomizedVersion());
    EXPECT_EQ(info.getQSName(), QStringLiteral("LMZQ"));
    EXPECT_TRUE(info.isQS(QStringLiteral("LMZQ")));
    EXPECT_FALSE(info.isQS(QStringLiteral("VEMU")));
    EXPECT_EQ(info.getValueOfKey(QStringLiteral("QSID")), QVariant(QStringLiteral("7012")));
    EXPECT_EQ(info.getIntegerValueOfKey(QStringLiteral("MODPWDTYPE"), 3), 1);
    EXPECT_TRUE(info.getBooleanValueOfKey(QStringLiteral("SimplePasswordCheck"), false));
    EXPECT_TRUE(info.getBooleanValueOfKey(QStringLiteral("HasLoginInfo"), false));
    EXPECT_FALSE(info.getBooleanValueOfKey(QStringLiteral("ShowDRYK"), true));
    ASSERT_EQ(info.getServerCount(), 2);
    EXPECT_EQ(info.getServers()[1].addr(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(info.getServers()[1].port(), 19602);

    const QString folder = s.documents() + QStringLiteral("/LMZQ");
    EXPECT_EQ(info.getSaveDataPathWithSubDir(QString()), folder);
    EXPECT_EQ(readBytes(folder + QStringLiteral("/dingzhi.plist")), readBytes(bundle));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dingzhi.plist")});
}

// A saved copy is read instead of the bundle only when its VERSION is text equal to the bundle's,
// 2.3.1 here. Otherwise, and when the copy is unreadable or not a dictionary, the bundle's values
// are used and the bundle's bytes overwrite the saved copy.
TEST(CustomInfo, SavedCopyIsUsedOnlyForTheSameVersion)
{
    Sandbox s;
    const QString bundle = fixturePath(QStringLiteral("dingzhi-broker.plist"));
    const QString saved = s.documents() + QStringLiteral("/LMZQ/dingzhi.plist");
    const QVariantMap bundled = *PropertyList::readDictionary(bundle);
    // Starts from the bundle's dictionary with USER changed, so the USER value read back shows
    // which file was used. An invalid version removes VERSION entirely.
    const auto savedWith = [&](const QVariant& version) {
        QVariantMap copy = bundled;
        copy.insert(QStringLiteral("USER"), QStringLiteral("from the saved copy"));
        if (version.isValid())
            copy.insert(QStringLiteral("VERSION"), version);
        else
            copy.remove(QStringLiteral("VERSION"));
        return *PropertyList::toXml(copy);
    };
    struct Case
    {
        const char* name;
        QByteArray savedBytes;
        bool used;
    };
    const Case cases[] = {
        {"SameVersion", savedWith(QStringLiteral("2.3.1")), true},
        {"OtherVersion", savedWith(QStringLiteral("2.3.0")), false},
        {"NoVersion", savedWith(QVariant()), false},
        {"VersionNotText", savedWith(qint64(231)), false},
        {"Unreadable", QByteArray("<plist><dict><key>USER"), false},
        {"NotADictionary", *PropertyList::toXml(QVariantList{}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is made ahead of the load so that a saved copy can be planted in it.
        ASSERT_TRUE(QDir().mkpath(s.documents() + QStringLiteral("/LMZQ")));
        ASSERT_TRUE(writeBytes(saved, c.savedBytes));
        const CustomInfo info(bundle);
        EXPECT_EQ(info.getValueOfKey(QStringLiteral("USER")).toString(),
                  c.used ? QStringLiteral("from the saved copy") : QStringLiteral("lmzq_quote"));
        EXPECT_EQ(readBytes(saved), c.used ? c.savedBytes : readBytes(bundle));
    }
}

// A hard link shares the saved copy's data, so rewriting the file in place would change the link's
// bytes as well. Afterwards the link still holds the old bytes while dingzhi.plist matches the
// bundle. The name was therefore given a new file, and two files remain because the link keeps the
// old one.
TEST(CustomInfo, SavedCopyIsReplacedThroughARenameNeverWrittenInPlace)
{
    Sandbox s;
    const QString bundle = fixturePath(QStringLiteral("dingzhi-broker.plist"));
    const QString folder = s.documents() + QStringLiteral("/LMZQ");
    const QString saved = folder + QStringLiteral("/dingzhi.plist");
    const QString link = folder + QStringLiteral("/old");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray old = *PropertyList::toXml(QVariantMap{{QStringLiteral("VERSION"), QStringLiteral("1")}});
    ASSERT_TRUE(writeBytes(saved, old));
    ASSERT_EQ(::link(QFile::encodeName(saved).constData(), QFile::encodeName(link).constData()), 0);

    const CustomInfo info(bundle);

    EXPECT_EQ(readBytes(link), old);
    EXPECT_EQ(readBytes(saved), readBytes(bundle));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// With createDir false, the maker's path is empty until the folder exists, and the default call
// creates it. A leading slash is dropped and a trailing one added, so '/abc' and 'abc' give the
// same path. Broker paths nest under the broker folder, creating intermediate folders such as x/y.
TEST(CustomInfo, BrokerDataFolderPaths)
{
    Sandbox s;
    const CustomInfo maker(s.resource({{QStringLiteral("VERSION"), QStringLiteral("1")}}));
    const QString docs = s.documents();
    EXPECT_EQ(maker.getSaveDataPathWithSubDir(QStringLiteral("abc"), false), QString());
    EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/abc")));
    EXPECT_EQ(maker.getSaveDataPathWithSubDir(QStringLiteral("abc")), docs + QStringLiteral("/abc/"));
    EXPECT_TRUE(QFileInfo(docs + QStringLiteral("/abc")).isDir());
    EXPECT_EQ(maker.getSaveDataPathWithSubDir(QStringLiteral("abc"), false), docs + QStringLiteral("/abc/"));
    EXPECT_EQ(maker.getSaveDataPathWithSubDir(QStringLiteral("/abc")), docs + QStringLiteral("/abc/"));

    const CustomInfo broker(fixturePath(QStringLiteral("dingzhi-broker.plist")));
    EXPECT_EQ(broker.getSaveDataPathWithSubDir(QStringLiteral("x/y/")), docs + QStringLiteral("/LMZQ/x/y/"));
    EXPECT_TRUE(QFileInfo(docs + QStringLiteral("/LMZQ/x/y")).isDir());
    EXPECT_EQ(broker.getSaveDataPathWithSubDir(QStringLiteral("/z")), docs + QStringLiteral("/LMZQ/z/"));
}

// moveToNextServer wraps from the last entry back to 0. markAsLastServer stores the current index
// as lastIndex, so isLastServer becomes true at index 0. An index past the end gives a null
// current server.
TEST(CustomInfo, ServerCursorGoesRoundTheList)
{
    Sandbox s;
    CustomInfo info = s.withValue(QStringLiteral("HQSERVER"),
                                QStringLiteral("A=1.2.3.4:1|B=1.2.3.4:2|C=1.2.3.4:3"));
    ASSERT_EQ(info.getServerCount(), 3);
    EXPECT_EQ(info.getCurrServer()->name(), QStringLiteral("A"));
    EXPECT_FALSE(info.isLastServer());
    info.moveToNextServer();
    info.moveToNextServer();
    EXPECT_EQ(info.getCurrServer()->name(), QStringLiteral("C"));
    EXPECT_TRUE(info.isLastServer());
    info.moveToNextServer();
    EXPECT_EQ(info.currHqServerIndex(), 0);
    info.markAsLastServer();
    EXPECT_EQ(info.lastIndex(), 0);
    EXPECT_TRUE(info.isLastServer());
    info.setCurrHqServerIndex(5);
    EXPECT_FALSE(info.getCurrServer());

    // With no legal servers the cursor stays at 0 and isLastServer is false, since lastIndex is
    // -1.
    CustomInfo none = s.withValue(QStringLiteral("HQSERVER"), QStringLiteral("B=1.2.3.5:0"));
    EXPECT_EQ(none.getServerCount(), 0);
    none.moveToNextServer();
    EXPECT_EQ(none.currHqServerIndex(), 0);
    EXPECT_FALSE(none.getCurrServer());
    EXPECT_FALSE(none.isLastServer());
}

TEST(CustomInfo, SharedInstanceReadsTheInjectedResourcePath)
{
    // The shared instance is made once per process and another test may have made it already:
    // check it in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe death-test style re-runs the test binary for the child, so the child starts
    // without a shared instance. The child sets the path before the first sharedInstance call and
    // checks that repeated calls give the same object, read from the maker fixture. It reports the
    // result through its exit code.
    EXPECT_EXIT(
        {
            Sandbox s;
            const QString path = fixturePath(QStringLiteral("dingzhi-maker.plist"));
            CustomInfo::setResourcePath(path);
            const CustomInfo& shared = CustomInfo::sharedInstance();
            const bool read = CustomInfo::resourcePath() == path && &shared == &CustomInfo::sharedInstance()
                              && !shared.isQSCustomizedVersion()
                              && shared.getValueOfKey(QStringLiteral("QSID")) == QVariant(QStringLiteral("7000"));
            std::exit(read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Setting an empty path in this process brings resourcePath back to the bundled default.
    CustomInfo::setResourcePath(QString());
    EXPECT_EQ(CustomInfo::resourcePath(), QString::fromLatin1(CustomInfo::BundledResource));
}
