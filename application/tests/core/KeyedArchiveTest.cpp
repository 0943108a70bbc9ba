#include "Platform/KeyedArchive.h"

#include "Platform/PropertyList.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

QVariantMap everyKind()
{
    const QVariantList colors{QColor(255, 179, 0), QColor(0, 150, 255, 128), QColor(0, 0, 0, 0)};
    return {
        {QStringLiteral("text"), QStringLiteral("均线 MA5")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("count"), qint64(-42)},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("flag"), true},
        {QStringLiteral("colour"), QColor(233, 51, 51)},
        {QStringLiteral("colours"), colors},
        {QStringLiteral("nested"),
         QVariantMap{{QStringLiteral("inner"), QVariantList{qint64(5), QStringLiteral("x"), QVariantMap{}}},
                     {QStringLiteral("none"), QVariantMap{}}}},
    };
}

QByteArray plist(const char* body)
{
    return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">") + body + "</plist>";
}

} // namespace

TEST(KeyedArchive, KeepsEveryKindOfValueThroughAFileAndThroughData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive"));
    KeyedArchive archive(everyKind());
    archive.encode(QStringLiteral("small"), 7); // any integer type reads back as qint64

    ASSERT_TRUE(archive.write(path));
    const auto fromFile = KeyedArchive::read(path);
    const auto data = archive.data();
    ASSERT_TRUE(fromFile && data);
    const auto fromData = KeyedArchive::fromData(*data);
    ASSERT_TRUE(fromData);

    QVariantMap expected = everyKind();
    expected.insert(QStringLiteral("small"), qint64(7));
    EXPECT_EQ(fromFile->values(), expected);
    EXPECT_EQ(fromData->values(), expected);
    EXPECT_EQ(fromFile->decode(QStringLiteral("colours")).toList()[1].value<QColor>().alpha(), 128);
    EXPECT_TRUE(fromFile->contains(QStringLiteral("flag")));
    EXPECT_FALSE(fromFile->decode(QStringLiteral("missing")).isValid());
}

TEST(KeyedArchive, KeepsColoursAsRgbaText)
{
    KeyedArchive archive;
    archive.encode(QStringLiteral("c"), QColor(255, 179, 0));
    archive.encode(QStringLiteral("half"), QColor(1, 2, 3, 51));
    const QString xml = QString::fromUtf8(*archive.data());
    EXPECT_TRUE(xml.contains(QStringLiteral("<string>255,179,0,1</string>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<string>1,2,3,0.2</string>"))) << xml.toStdString();
}

TEST(KeyedArchive, ForeignUnreadableOrMalformedDataReadsAsAbsent)
{
    const auto top = [](const char* values) {
        return plist((QByteArray("<dict><key>$archiver</key><string>QovanKeyedArchive</string>"
                                 "<key>$version</key><integer>1</integer><key>$top</key>")
                      + values + "</dict>")
                         .constData());
    };
    const auto colour = [&](const char* text) {
        return top((QByteArray("<dict><key>c</key><dict><key>$color</key>") + text + "</dict></dict>").constData());
    };
    struct Case
    {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        {"Empty", QByteArray()},
        {"NotXml", QByteArray("\x00\x01garbage", 9)},
        {"Truncated", top("<dict><key>a</key><string>x</string></dict>").left(90)},
        {"PlainDictionary", plist("<dict><key>KLineSettingKey2</key><dict/></dict>")},
        {"ArrayRoot", plist("<array/>")},
        {"OtherArchiver", plist("<dict><key>$archiver</key><string>Other</string><key>$version</key>"
                                "<integer>1</integer><key>$top</key><dict/></dict>")},
        {"OtherVersion", plist("<dict><key>$archiver</key><string>QovanKeyedArchive</string><key>$version</key>"
                               "<integer>2</integer><key>$top</key><dict/></dict>")},
        {"TopNotADictionary", top("<array/>")},
        {"TopIsAColour", top("<dict><key>$color</key><string>1,2,3,1</string></dict>")},
        {"DataElement", top("<dict><key>d</key><data>AAEC</data></dict>")},
        {"ReservedKey", top("<dict><key>$x</key><string>y</string></dict>")},
        {"ColourOutOfRange", colour("<string>256,0,0,1</string>")},
        {"ColourNegative", colour("<string>-1,0,0,1</string>")},
        {"ColourThreeParts", colour("<string>1,2,3</string>")},
        {"ColourAlphaAboveOne", colour("<string>1,2,3,1.5</string>")},
        {"ColourNotNumbers", colour("<string>a,b,c,d</string>")},
        {"ColourNotText", colour("<integer>5</integer>")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(KeyedArchive::fromData(c.data));
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeBytes(path, c.data));
        EXPECT_FALSE(KeyedArchive::read(path));
    }
    EXPECT_FALSE(KeyedArchive::read(dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(KeyedArchive::fromData(top("<dict/>")));
}

TEST(KeyedArchive, RefusesValuesItCannotKeepAndLeavesTheFileUntouched)
{
    const std::pair<const char*, QVariantMap> cases[] = {
        {"Date", {{QStringLiteral("d"), QDateTime::currentDateTimeUtc()}}},
        {"Point", {{QStringLiteral("p"), QPoint(1, 2)}}},
        {"Bytes", {{QStringLiteral("b"), QByteArray("x")}}},
        {"NestedInList", {{QStringLiteral("l"), QVariantList{QVariantMap{{QStringLiteral("p"), QPoint()}}}}}},
        {"ReservedKey", {{QStringLiteral("$color"), QStringLiteral("1,2,3,1")}}},
        {"NestedReservedKey", {{QStringLiteral("n"), QVariantMap{{QStringLiteral("$top"), 1}}}}},
        {"Invalid", {{QStringLiteral("i"), QVariant()}}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive"));
    ASSERT_TRUE(writeBytes(path, "old"));
    for (const auto& [name, values] : cases) {
        SCOPED_TRACE(name);
        const KeyedArchive archive(values);
        EXPECT_FALSE(archive.data());
        EXPECT_FALSE(archive.write(path));
        EXPECT_EQ(readBytes(path), QByteArray("old"));
    }
}

TEST(KeyedArchive, WriteReplacesTheFileInsteadOfWritingIntoIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive"));
    const QString link = dir.filePath(QStringLiteral("old"));
    KeyedArchive first;
    first.encode(QStringLiteral("v"), 1);
    ASSERT_TRUE(first.write(path));
    const QByteArray before = readBytes(path);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);

    KeyedArchive second;
    second.encode(QStringLiteral("v"), 2);
    ASSERT_TRUE(second.write(path));

    EXPECT_EQ(readBytes(link), before);
    EXPECT_EQ(KeyedArchive::read(path)->decode(QStringLiteral("v")), QVariant(qint64(2)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}
