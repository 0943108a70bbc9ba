#include "Platform/LibraryLogFolder.h"

#include "Platform/AppPaths.h"
#include "util/TLLogEvent.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Channel 0 made afresh in the folder under test, and back to the current directory after.
struct DefaultChannelReset
{
    DefaultChannelReset() { pendrel::TL_CloseLogEvent(0); }
    ~DefaultChannelReset()
    {
        pendrel::TL_CloseLogEvent(0);
        pendrel::TL_SetDefaultLogFolder(nullptr);
        qunsetenv(AppPaths::HomeVariable);
    }
};
} // namespace

TEST(LibraryLogFolder, TheLibrariesLogFileGoesUnderTheProgramsLogFolderInsideItsHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    DefaultChannelReset reset;
    qputenv(AppPaths::HomeVariable, home.path().toLocal8Bit());
    const QString folder = AppPaths::logsPath();
    ASSERT_TRUE(folder.startsWith(home.path() + QLatin1Char('/')));

    ASSERT_TRUE(LibraryLogFolder::install(folder));
    pendrel::TL_LogEvent("started");
    pendrel::TL_CloseLogEvent(0);

    const QString name = QStringLiteral("pendrel%1_000.log").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QFile log(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    EXPECT_TRUE(log.readAll().contains("started"));
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST(LibraryLogFolder, AFolderThatCannotBeMadeLeavesTheLibrariesAsTheyWere)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    DefaultChannelReset reset;
    QFile blocker(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(LibraryLogFolder::install(root.filePath(QStringLiteral("logs"))));

    EXPECT_FALSE(LibraryLogFolder::install(root.filePath(QStringLiteral("file/logs"))));
    pendrel::TL_LogEvent("kept");
    pendrel::TL_CloseLogEvent(0);
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("logs"))).isEmpty());
}
