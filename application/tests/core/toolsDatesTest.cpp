/*
 * Google Test cases for the date, timestamp and Documents-folder helpers in tools, built around
 * one fixed instant whose calendar day differs between Beijing and New York. ScopedTimeZone moves
 * the process into New York's zone for a test's scope, so the expected Beijing text shows that
 * formatting ignores the machine's zone. FakeQuoteLoginService supplies a local clock and,
 * optionally, a server time to getDateWithFormatter. TemporaryDocuments gives each test its own
 * Documents folder, and the save helpers are checked by reading the files back through
 * PropertyList::readArray, readBytes and getDataToDocumentsFilesWithName.
 */
#include "Trade/tools.h"

#include "FakeQuoteLoginService.h"
#include "FileBytes.h"
#include "ScopedTimeZone.h"
#include "TemporaryDocuments.h"

#include "Platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// 2023-11-14 22:13:20 UTC: the 15th at 06:13:20 in Beijing, still the 14th in New York.
constexpr qint64 BeijingMorningMoment = 1700000000;

} // namespace

TEST(tools, TimestampsFormatInBeijingTimeWhateverTheMachinesZone)
{
    const ScopedTimeZone newYork("America/New_York");
    // Adding Beijing's eight hours to 22:13:20 UTC crosses midnight, while New York's offset keeps
    // the instant on the earlier day. Only Beijing time can therefore produce the next day's date
    // and 06:13:20.
    EXPECT_EQ(tools::getDateStrWithTimestamp(BeijingMorningMoment, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              QStringLiteral("2023-11-15 06:13:20"));
    EXPECT_EQ(tools::getDateStrWithTimestamp(BeijingMorningMoment, QStringLiteral("yyyyMMdd")), QStringLiteral("20231115"));
}

TEST(tools, NoDateTextForTimestampZeroOrAnEmptyPattern)
{
    // A timestamp of 0 counts as no timestamp and yields empty text, not the epoch's date.
    EXPECT_EQ(tools::getDateStrWithTimestamp(0, QStringLiteral("yyyyMMdd")), QString(""));
    // These are the four spellings that isNilOrEmpty treats as empty. Each one must give empty
    // text from both formatters, and every pass uses a fresh login service so no state carries
    // over between patterns.
    for (const QString& pattern : {QString(), QStringLiteral(""), QStringLiteral("NULL"), QStringLiteral("NUL")}) {
        EXPECT_EQ(tools::getDateStrWithTimestamp(BeijingMorningMoment, pattern), QString("")) << pattern.toStdString();
        FakeQuoteLoginService login;
        EXPECT_EQ(tools::getDateWithFormatter(pattern, &login), QString(""));
    }
}

TEST(tools, TheDateIsTheQuoteServersInBeijingTime)
{
    const ScopedTimeZone newYork("America/New_York");
    FakeQuoteLoginService login;
    // Worked: 1700000000 - 259200 = 1699740800, which is 22:13:20 UTC three days earlier and
    // 06:13:20 the next morning in Beijing. Expecting the 12th shows that the local clock is also
    // rendered in Beijing time.
    login.setLocalNow(QDateTime::fromSecsSinceEpoch(BeijingMorningMoment - 86400 * 3, QTimeZone::utc()));
    EXPECT_EQ(tools::getDateWithFormatter(QStringLiteral("yyyyMMdd"), &login), QStringLiteral("20231112"))
        << "the local clock without a server time";
    // Once a server time is set, it overrides the local clock set above. The expected 06:13 comes
    // straight from the server seconds.
    login.setServerTime(BeijingMorningMoment);
    EXPECT_EQ(tools::getDateWithFormatter(QStringLiteral("yyyyMMdd HH:mm"), &login), QStringLiteral("20231115 06:13"));
}

TEST(tools, TheNativeTimestampIsTheLocalClocksWholeSeconds)
{
    // The stamp must fall between two clock reads taken around the call. One second of slack is
    // allowed on the upper side.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString stamp = tools::getNativeTimestamp();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    bool number = false;
    const qint64 seconds = stamp.toLongLong(&number);
    ASSERT_TRUE(number) << stamp.toStdString();
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after + 1);
}

TEST(tools, DocumentsSubFoldersEndInASeparator)
{
    const TemporaryDocuments documents;
    // The result is the Documents path plus the folder name, ending in a separator so a file name
    // can be appended directly.
    EXPECT_EQ(tools::getSaveToDocumentsFileWithLastPath(QStringLiteral("JYTrade")), documents.path() + "/JYTrade/");
    // Empty-like folder names give empty text rather than the Documents root.
    EXPECT_EQ(tools::getSaveToDocumentsFileWithLastPath(QStringLiteral("NUL")), QString(""));
    EXPECT_EQ(tools::getSaveToDocumentsFileWithLastPath(QString()), QString(""));
}

TEST(tools, SavingIntoANewNestedFolderMakesItAndTheFile)
{
    const TemporaryDocuments documents;
    // The list mixes a string, a number and a nested map, so the round trip must keep both the
    // types and the nesting.
    const QVariantList list{QStringLiteral("20231115"), 3, QVariantMap{{"a", "b"}}};
    // Neither JYTrade nor calendar exists yet, so the save must create the whole folder chain.
    tools::saveArrayWithName(QStringLiteral("days.plist"), list, QStringLiteral("JYTrade/calendar"));
    EXPECT_EQ(PropertyList::readArray(documents.filePath("JYTrade/calendar/days.plist")), list);

    // The length is given explicitly so the embedded zero byte stays part of the data.
    tools::saveDataWithName(QStringLiteral("raw.bin"), QByteArray("\x00\x01z", 3), QStringLiteral("JYData/a/b"));
    EXPECT_EQ(readBytes(documents.filePath("JYData/a/b/raw.bin")), QByteArray("\x00\x01z", 3));
    EXPECT_EQ(tools::getDataToDocumentsFilesWithName(QStringLiteral("raw.bin"), QStringLiteral("JYData/a/b")),
              QByteArray("\x00\x01z", 3));
}

TEST(tools, AFailedWriteLeavesThePreviousFileWhole)
{
    const TemporaryDocuments documents;
    const QVariantList first{QStringLiteral("kept")};
    tools::saveArrayWithName(QStringLiteral("list.plist"), first, QStringLiteral("JYTrade"));
    const QByteArray before = readBytes(documents.filePath("JYTrade/list.plist"));
    ASSERT_FALSE(before.isEmpty());

    // A QPoint has no property-list form, so this write fails. The earlier file must survive byte
    // for byte.
    tools::saveArrayWithName(QStringLiteral("list.plist"), {QVariant(QPoint(1, 2))}, QStringLiteral("JYTrade"));
    EXPECT_EQ(readBytes(documents.filePath("JYTrade/list.plist")), before) << "a value a list cannot hold";

    // A directory already sitting on the target name makes the data write fail.
    ASSERT_TRUE(QDir().mkpath(documents.filePath("JYTrade/dir.bin")));
    tools::saveDataWithName(QStringLiteral("dir.bin"), QByteArray("x"), QStringLiteral("JYTrade"));
    EXPECT_TRUE(QFileInfo(documents.filePath("JYTrade/dir.bin")).isDir()) << "a folder in the way stays";
    // Only the first list remains, so neither failed write may leave extra files in the folder.
    EXPECT_EQ(QDir(documents.filePath("JYTrade")).entryList(QDir::Files), QStringList{"list.plist"})
        << "no temporary file is left behind";
}

TEST(tools, EmptyNamesWriteAndReadNothing)
{
    const TemporaryDocuments documents;
    // An empty-like file name, an empty folder, and a null name each write nothing, which the
    // empty Documents folder below confirms.
    tools::saveArrayWithName(QStringLiteral("NULL"), {1}, QStringLiteral("JYTrade"));
    tools::saveArrayWithName(QStringLiteral("a.plist"), {1}, QStringLiteral(""));
    tools::saveDataWithName(QString(), QByteArray("x"), QStringLiteral("JYTrade"));
    EXPECT_TRUE(QDir(documents.path()).isEmpty());
    // An empty-like name and a file that does not exist both read back as nothing.
    EXPECT_FALSE(tools::getDataToDocumentsFilesWithName(QStringLiteral("NUL"), QStringLiteral("JYTrade")));
    EXPECT_FALSE(tools::getDataToDocumentsFilesWithName(QStringLiteral("absent.bin"), QStringLiteral("JYTrade")));
}
