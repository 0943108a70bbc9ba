/*
 * Tests how configmanager installs the bundled .ini templates into the trade base folder at
 * start-up, when a later start replaces a file the user may have changed, and how values and
 * string-table texts reach the public trade module. Installation points configmanager at a
 * temporary template folder and puts the previous folder back when it is destroyed. Each start()
 * writes a fresh JYConfigInfo.plist carrying the given server list version and runs initSysConfig
 * with a new configmanager. Between starts, tests edit or remove installed files and templates.
 * They then check file contents and the version recorded in user defaults. The later tests build
 * on TradeEngineHome and hand configmanager only the public module.
 */
#include "Trade/configmanager.h"

#include "FileBytes.h"
#include "Fixtures.h"
#include "TemporaryDocuments.h"
#include "TradeEngineHome.h"

#include "Platform/Gb18030Codec.h"
#include "Platform/PropertyList.h"
#include "Platform/UserDefaults.h"
#include "Public/CustomInfo.h"
#include "Trade/JYPlistManage.h"

#include "clientinterface/module_interface.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The four templates every Installation writes. installed() places string.ini under the resource
// folder and the other three under the communal config folder.
const QStringList Templates = {"qovan.ini", "server.ini", "commu.ini", "string.ini"};
// Written over an installed file to stand for a user's change, so a test can tell a kept file from
// a copy made again.
const QByteArray Edited = "[user]\nedited=1\n";

// A template's text, naming its file.
QByteArray bundled(const QString& name)
{
    // Each template's text names its own file, so reading it back proves which template landed at
    // which path. For example, bundled("server.ini") gives "[bundle]\nfile=server.ini\n".
    return "[bundle]\nfile=" + name.toLatin1() + "\n";
}

// A documents folder, a template folder of four files, user defaults and a customisation (with
// or without the short name "LMZQ") of the test's own; each start() is one program start with
// the bundle's server list version given.
struct Installation
{
    // The default fixture carries the short name, while
    // WithoutAShortNameInstallsInTheDocumentsFolder passes one without it.
    explicit Installation(const char* customisation = "dingzhi-broker.plist")
        : customInfo(fixturePath(QString::fromLatin1(customisation)))
    {
        // The folder and all four files must exist before setTemplateFolder points configmanager
        // at them.
        QDir().mkpath(templates());
        for (const QString& name : Templates)
            writeTemplate(name, bundled(name));
        // setTemplateFolder returns the folder in use before. It is kept so the destructor can
        // restore it, and later tests do not go on reading a deleted temporary folder.
        previousTemplates = configmanager::setTemplateFolder(templates());
    }
    ~Installation() { configmanager::setTemplateFolder(previousTemplates); }

    QString templates() const { return dir.filePath(QStringLiteral("templates")); }
    void writeTemplate(const QString& name, const QByteArray& text) const
    {
        writeBytes(QDir(templates()).filePath(name), text);
    }

    // The plist and configmanager live only for this call, while defaults, customInfo and the
    // files on disk persist. Two starts therefore share only what was written to disk or recorded
    // in defaults.
    void start(const QString& serverVersion)
    {
        const QString listPath = dir.filePath(QStringLiteral("JYConfigInfo.plist"));
        PropertyList::write(QVariantMap{{"JYConfigVersion", QVariantMap{{"JYServerConfig", serverVersion}}}}, listPath);
        const JYPlistManage plist(listPath);
        configmanager({&customInfo, &plist, &defaults, nullptr}).initSysConfig();
    }

    // tradeBaseFolder ends in a slash, so with the short name LMZQ, qovan.ini maps to
    // <documents>/LMZQ/config/trade/communal/qovan.ini.
    QString installed(const QString& name) const
    {
        const QString folder = name == QLatin1String("string.ini") ? QStringLiteral("bin/trade/resource/string/")
                                                                     : QStringLiteral("config/trade/communal/");
        return configmanager::tradeBaseFolder(customInfo.getQSName()) + folder + name;
    }
    QByteArray read(const QString& name) const { return readBytes(installed(name)); }
    void edit(const QString& name) const { writeBytes(installed(name), Edited); }

    // Declared first among the members, so the temporary documents folder exists before anything
    // else is built and is removed last.
    TemporaryDocuments documents;
    QTemporaryDir dir;
    // Stored inside dir, so a recorded version survives between start() calls but never leaks into
    // another test.
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    CustomInfo customInfo;
    QString previousTemplates;
};

} // namespace

// An empty short name yields the documents folder with a single trailing slash and no empty path
// segment.
TEST(configmanager, TheTradeBaseFolderIsTheDocumentsFolderAndTheShortName)
{
    TemporaryDocuments documents;
    EXPECT_EQ(configmanager::tradeBaseFolder(QStringLiteral("LMZQ")), documents.path() + QStringLiteral("/LMZQ/"));
    EXPECT_EQ(configmanager::tradeBaseFolder(QString()), documents.path() + u'/');
}

TEST(configmanager, FirstStartInstallsFourFilesAndRecordsTheServerListVersion)
{
    Installation installation;
    installation.start(QStringLiteral("1.0"));
    for (const QString& name : Templates)
        EXPECT_EQ(installation.read(name), bundled(name)) << name.toStdString();
    EXPECT_TRUE(installation.installed("qovan.ini").startsWith(installation.documents.path() + "/LMZQ/config/trade/communal/"));
    EXPECT_EQ(installation.defaults.stringForKey(configmanager::ServerConfigVersionKey), QStringLiteral("1.0"));
}

// On a restart with an unchanged version, only string.ini is copied again. The other three files
// keep the user's edits.
TEST(configmanager, LaterStartsKeepTheUsersFilesButRefreshTheStringTable)
{
    Installation installation;
    installation.start(QStringLiteral("1.0"));
    for (const QString& name : Templates)
        installation.edit(name);
    installation.start(QStringLiteral("1.0"));
    EXPECT_EQ(installation.read("qovan.ini"), Edited);
    EXPECT_EQ(installation.read("commu.ini"), Edited);
    EXPECT_EQ(installation.read("server.ini"), Edited);
    EXPECT_EQ(installation.read("string.ini"), bundled("string.ini"));
}

// server.ini is replaced only when the bundle's version differs from the recorded one, and
// qovan.ini stays edited throughout. Once 2.0 is recorded, a second 2.0 start leaves the next edit
// alone.
TEST(configmanager, ANewServerListVersionReplacesTheServerListOnce)
{
    Installation installation;
    installation.start(QStringLiteral("1.0"));
    installation.edit("server.ini");
    installation.edit("qovan.ini");
    installation.start(QStringLiteral("2.0"));
    EXPECT_EQ(installation.read("server.ini"), bundled("server.ini"));
    EXPECT_EQ(installation.read("qovan.ini"), Edited);
    EXPECT_EQ(installation.defaults.stringForKey(configmanager::ServerConfigVersionKey), QStringLiteral("2.0"));
    installation.edit("server.ini");
    installation.start(QStringLiteral("2.0"));
    EXPECT_EQ(installation.read("server.ini"), Edited);
}

// Both starts pass an empty version. With the recorded key removed, the second start still counts
// as a new version, so having no record differs from having recorded an empty version.
TEST(configmanager, AMissingRecordedVersionCountsAsAnotherVersion)
{
    Installation installation;
    installation.start(QString());
    installation.edit("server.ini");
    installation.defaults.removeObjectForKey(configmanager::ServerConfigVersionKey);
    installation.start(QString());
    EXPECT_EQ(installation.read("server.ini"), bundled("server.ini"));
    // Only presence is checked, since the recorded value is the empty version.
    EXPECT_TRUE(installation.defaults.contains(configmanager::ServerConfigVersionKey));
}

TEST(configmanager, WithoutAShortNameInstallsInTheDocumentsFolder)
{
    Installation installation("dingzhi-maker.plist");
    ASSERT_TRUE(installation.customInfo.getQSName().isEmpty());
    installation.start(QStringLiteral("1.0"));
    EXPECT_EQ(readBytes(installation.documents.filePath("config/trade/communal/qovan.ini")), bundled("qovan.ini"));
    EXPECT_EQ(readBytes(installation.documents.filePath("bin/trade/resource/string/string.ini")), bundled("string.ini"));
}

// With the templates gone and a new version offered, the edited files survive and the version
// stays at 1.0.
TEST(configmanager, AMissingTemplateLeavesTheOldFileInPlace)
{
    Installation installation;
    installation.start(QStringLiteral("1.0"));
    installation.edit("string.ini");
    installation.edit("server.ini");
    QFile::remove(QDir(installation.templates()).filePath("string.ini"));
    QFile::remove(QDir(installation.templates()).filePath("server.ini"));
    installation.start(QStringLiteral("2.0"));
    EXPECT_EQ(installation.read("string.ini"), Edited);
    EXPECT_EQ(installation.read("server.ini"), Edited);
    EXPECT_EQ(installation.defaults.stringForKey(configmanager::ServerConfigVersionKey), QStringLiteral("1.0"))
        << "the new version is recorded only with its file";
    // Listing the whole folder also catches a half-written copy left behind under another name.
    const QStringList left = QDir(QFileInfo(installation.installed("string.ini")).path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{"string.ini"}) << "no temporary file stays behind";
}

// Uses the template folder in effect outside any Installation, so the real bundled files are
// checked. The plist slot is null, and the expected version is read from the shared JYPlistManage
// instance.
TEST(configmanager, TheBundledTemplatesInstallAsWritableFiles)
{
    TemporaryDocuments documents;
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    const CustomInfo customInfo(fixturePath(QStringLiteral("dingzhi-maker.plist")));
    configmanager({&customInfo, nullptr, &defaults, nullptr}).initSysConfig();
    const QString communal = documents.filePath(QStringLiteral("config/trade/communal/"));
    // Checks that each installed copy can be written, not only that it exists.
    for (const QString name : {"qovan.ini", "server.ini", "commu.ini"})
        EXPECT_TRUE(QFileInfo(communal + name).isWritable()) << name.toStdString();
    EXPECT_TRUE(readBytes(communal + "qovan.ini").contains("WT_DEFAULT_COMMPWD=246135"));
    const QByteArray servers = readBytes(communal + "server.ini");
    EXPECT_TRUE(servers.contains("[server_list]"));
    EXPECT_FALSE(servers.contains(':')) << "no broker and no port in the template";
    // string.ini holds GB18030 text, so it is decoded before looking for keys.
    const QString strings = Gb18030Codec::decode(readBytes(documents.filePath("bin/trade/resource/string/string.ini")));
    EXPECT_TRUE(strings.contains(QStringLiteral("LAST_LOGIN_INFO_FORMAT=")));
    EXPECT_TRUE(strings.contains(QStringLiteral("-1001=")));
    EXPECT_EQ(defaults.stringForKey(configmanager::ServerConfigVersionKey),
              JYPlistManage::shareInstance().getConfigValueForSectionName("JYConfigVersion", "JYServerConfig", ""));
}

// Only the module slot is filled. Reads fall back to the supplied default when a key is missing,
// for both the unsigned and the string overloads.
TEST(configmanager, ValuesGoThroughThePublicTradeModule)
{
    const TradeEngineHome home(QStringLiteral("ConfigValues"));
    const configmanager config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()});
    ASSERT_NE(TradeEngineHome::publicModule(), nullptr);

    EXPECT_EQ(config.GetConfigValue("system", "WT_NotThere", 7u), 7u);
    EXPECT_EQ(config.GetConfigValue("system", "WT_NotThere", QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(config.GetConfigValue("system", "WT_DEFAULT_COMMPWD", QString()), QStringLiteral("246135"))
        << "the system level's installed qovan.ini";

    const QString broker = QString::fromUtf8("\xe5\xb9\xbf\xe5\x8f\x91");  // 广发
    // SetConfigValue returns 0 on success. Each value is then read back through the module and
    // found in the broker folder's qovan.ini.
    EXPECT_EQ(config.SetConfigValue("system", "WT_TipDlg_ShowAgain", 0u), 0);
    EXPECT_EQ(config.SetConfigValue("system", "WT_LASK_BROKER", broker), 0);
    EXPECT_EQ(config.GetConfigValue("system", "WT_TipDlg_ShowAgain", 1u), 0u);
    EXPECT_EQ(config.GetConfigValue("system", "WT_LASK_BROKER", QString()), broker);
    const QByteArray onDisk = readBytes(home.brokerFolder() + "qovan.ini");
    EXPECT_TRUE(onDisk.contains("WT_TipDlg_ShowAgain=0")) << onDisk.constData();
    // The string value is stored on disk GB18030-encoded, not as UTF-8.
    EXPECT_TRUE(onDisk.contains("WT_LASK_BROKER=" + Gb18030Codec::encode(broker)));
}

TEST(configmanager, StringTableTextsComeFromTheInstalledStringFile)
{
    const TradeEngineHome home(QStringLiteral("ConfigStrings"));
    const configmanager config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()});
    // An unknown key yields empty text.
    EXPECT_EQ(config.loadString(QStringLiteral("NO_SUCH_TEXT")), QString(""));
    // A known key's text comes from the installed string file, decoded.
    EXPECT_EQ(config.loadString(QStringLiteral("ZHUANZHANG_EMPTY_MONEY")),
              QString::fromUtf8("\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe8\xbd\xac\xe8\xb4\xa6\xe9\x87\x91\xe9\xa2\x9d"));
}

// A value set through module_interface stays in memory, which the first check shows. Only
// saveConfig2File writes it into qovan.ini.
TEST(configmanager, SaveConfig2FileWritesTheOpenFiles)
{
    const TradeEngineHome home(QStringLiteral("ConfigSave"));
    const configmanager config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()});
    ASSERT_EQ(module_interface::SetConfigValue(TradeEngineHome::publicModule(), "system", "WT_LastNotiID", "held", 0), 0);
    EXPECT_FALSE(readBytes(home.brokerFolder() + "qovan.ini").contains("WT_LastNotiID=held"));
    config.saveConfig2File();
    EXPECT_TRUE(readBytes(home.brokerFolder() + "qovan.ini").contains("WT_LastNotiID=held"));
}

// The broker-level qovan.ini is written before configmanager is built and wins for its key. A key
// it lacks still comes from the system level: WT_TipDlg_ShowToday gives 1, not the default 9.
TEST(configmanager, AValueAtTheBrokerLevelHidesTheSystemLevels)
{
    const TradeEngineHome home(QStringLiteral("ConfigLevels"));
    ASSERT_TRUE(home.writeBrokerFile(QStringLiteral("qovan.ini"), "[system]\nWT_DEFAULT_COMMPWD=135246\n"));
    const configmanager config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()});
    EXPECT_EQ(config.GetConfigValue("system", "WT_DEFAULT_COMMPWD", QString()), QStringLiteral("135246"));
    EXPECT_EQ(config.GetConfigValue("system", "WT_TipDlg_ShowToday", 9u), 1u) << "the system level's";
}
