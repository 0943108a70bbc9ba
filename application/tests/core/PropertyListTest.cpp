/*
 * Tests PropertyList, which turns nested QVariant values into plist XML and back and reads or
 * writes them as files. The tests round-trip every supported type through a file and parse
 * hand-written XML element by element. They check that malformed, trailing or over-deep input
 * reads as an invalid QVariant, and that the typed readers demand an array or dictionary root. The
 * last tests check that a refused or failed write leaves the old file byte for byte, with no
 * leftover files, and that writing replaces the file instead of overwriting its contents.
 */
#include "Platform/PropertyList.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// All 256 byte values, so the data element must carry zero and high bytes intact.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// One value of each accepted kind, with edge cases: characters that need escaping, and CR, LF and
// tab that must not be normalised. It also covers an empty string, a non-ASCII key, the largest
// qint64 and quint64, tiny and inexact doubles, empty data and empty nested containers.
QVariantMap everyType()
{
    return {
        {QStringLiteral("text"), QStringLiteral("平安银行 Ünïcode 😀")},
        {QStringLiteral("markup"), QStringLiteral("<a href=\"x\">&amp;</a> 'q'")},
        {QStringLiteral("breaks"), QStringLiteral("line\r\nnext\rold\ttab\n")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("自选股"), QStringLiteral("USHA600000")},
        {QStringLiteral("negative"), qint64(-5)},
        {QStringLiteral("largest"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("unsigned"), std::numeric_limits<quint64>::max()},
        {QStringLiteral("real"), 3.25},
        {QStringLiteral("tiny"), 1e-300},
        {QStringLiteral("third"), 1.0 / 3.0},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("data"), allBytes()},
        {QStringLiteral("nothing"), QByteArray()},
        {QStringLiteral("list"), QVariantList{QStringLiteral("a"), qint64(1), QVariantList{}, QVariantMap{}}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("inner"), QVariantList{true, 2.5}}}},
    };
}

// Wraps a fragment in the XML declaration and the plist root element.
QByteArray wrapped(const QByteArray& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + value + "</plist>\n";
}

} // namespace

TEST(PropertyList, EveryTypeRoundTripsThroughAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.plist"));

    ASSERT_TRUE(PropertyList::write(everyType(), path));
    const auto read = PropertyList::readDictionary(path);

    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, everyType());
    // CR, lone CR and tab survive the file exactly, not just as equal variants.
    EXPECT_EQ(read->value(QStringLiteral("breaks")).toString(), QStringLiteral("line\r\nnext\rold\ttab\n"));
    // The largest quint64 must read back unsigned, not as a wrapped signed value.
    EXPECT_EQ(read->value(QStringLiteral("unsigned")).typeId(), QMetaType::ULongLong);
}

TEST(PropertyList, ReadsEachElementAsItsType)
{
    // A DOCTYPE line, spaces around an integer and data split over lines with tabs must all be
    // accepted.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
                           "<plist version=\"1.0\"><dict>\n"
                           "  <key>s</key><string>x</string><key>e</key><string/>\n"
                           "  <key>i</key><integer> 42 </integer><key>r</key><real>-0.5</real>\n"
                           "  <key>t</key><true/><key>f</key><false/>\n"
                           "  <key>d</key><data>\n\tAAEC\n\t/w==\n</data>\n"
                           "  <key>a</key><array/><key>m</key><dict/>\n"
                           "</dict></plist>";

    const QVariantMap map = PropertyList::fromXml(xml).toMap();

    EXPECT_EQ(map.value(QStringLiteral("s")), QVariant(QStringLiteral("x")));
    // An empty <string/> still reads as a QString, not as an absent value.
    EXPECT_EQ(map.value(QStringLiteral("e")).typeId(), QMetaType::QString);
    EXPECT_EQ(map.value(QStringLiteral("i")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value(QStringLiteral("i")).toLongLong(), 42);
    EXPECT_EQ(map.value(QStringLiteral("r")).typeId(), QMetaType::Double);
    EXPECT_EQ(map.value(QStringLiteral("t")), QVariant(true));
    EXPECT_EQ(map.value(QStringLiteral("f")), QVariant(false));
    // The expected bytes show that whitespace inside data is skipped before base64 decoding.
    EXPECT_EQ(map.value(QStringLiteral("d")).toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
    EXPECT_EQ(map.value(QStringLiteral("a")).typeId(), QMetaType::QVariantList);
    EXPECT_EQ(map.value(QStringLiteral("m")).typeId(), QMetaType::QVariantMap);
}

TEST(PropertyList, UnreadableInputReadsAsAbsent)
{
    // 300 nested arrays, which the reader must refuse rather than read.
    QByteArray deep;
    for (int i = 0; i < 300; ++i)
        deep += "<array>";
    for (int i = 0; i < 300; ++i)
        deep += "</array>";
    // Truncations are taken from real writer output, so only the cut makes them unreadable.
    const QByteArray good = *PropertyList::toXml(everyType());
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"cut before the end tag", good.left(good.lastIndexOf("</plist>"))},
        {"not xml", "hello, world"},
        {"other root", "<?xml version=\"1.0\"?><html><body/></html>"},
        {"no value", wrapped("")},
        {"unknown element", wrapped("<date>2024-03-04T01:30:00Z</date>")},
        {"key without value", wrapped("<dict><key>a</key></dict>")},
        {"value without key", wrapped("<dict><string>a</string></dict>")},
        {"bad integer", wrapped("<integer>12x</integer>")},
        {"bad real", wrapped("<real>fast</real>")},
        {"bad data", wrapped("<data>*not base64*</data>")},
        {"markup inside text", wrapped("<string>a<b/>c</string>")},
        {"two roots", wrapped("<true/><false/>")},
        {"trailing garbage", good + "<extra/>"},
        {"nesting too deep", wrapped(deep)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(PropertyList::fromXml(bytes).isValid()) << name;

    QTemporaryDir dir;
    const QString truncatedPath = dir.filePath(QStringLiteral("truncated.plist"));
    // The file loses its last 20 bytes on disk; a missing path and a directory must also read as
    // invalid.
    ASSERT_TRUE(writeBytes(truncatedPath, good.left(good.size() - 20)));
    EXPECT_FALSE(PropertyList::read(truncatedPath).isValid());
    EXPECT_FALSE(PropertyList::read(dir.filePath(QStringLiteral("missing.plist"))).isValid());
    EXPECT_FALSE(PropertyList::read(dir.path()).isValid());
}

TEST(PropertyList, TypedReadersWantTheirRoot)
{
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("list.plist"));
    const QString mapPath = dir.filePath(QStringLiteral("map.plist"));
    // A list root suits only readArray and a map root only readDictionary; the mismatched reader
    // returns nullopt.
    ASSERT_TRUE(PropertyList::write(QStringList{QStringLiteral("192.0.2.1")}, listPath));
    ASSERT_TRUE(PropertyList::write(QVariantMap{{QStringLiteral("k"), 1}}, mapPath));

    EXPECT_EQ(PropertyList::readArray(listPath), QVariantList{QStringLiteral("192.0.2.1")});
    EXPECT_FALSE(PropertyList::readDictionary(listPath).has_value());
    EXPECT_FALSE(PropertyList::readArray(mapPath).has_value());
}

TEST(PropertyList, RefusedValueLeavesTheFileUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.plist"));
    ASSERT_TRUE(PropertyList::write(everyType(), path));
    const QByteArray before = readBytes(path);
    // Dates are not supported, a control character cannot appear in XML text, an unsupported value
    // may sit deep inside containers, and an invalid QVariant has no form at all.
    const std::pair<const char*, QVariant> cases[] = {
        {"date", QVariant(QDateTime::currentDateTimeUtc())},
        {"control character", QVariant(QStringLiteral("bell\x07"))},
        {"nested unsupported", QVariantMap{{QStringLiteral("k"), QVariantList{QVariant(QPoint(1, 2))}}}},
        {"invalid", QVariant()},
    };

    for (const auto& [name, value] : cases) {
        EXPECT_FALSE(PropertyList::write(value, path)) << name;
        EXPECT_EQ(readBytes(path), before) << name;
    }
    // No temporary file may be left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.plist")});
}

TEST(PropertyList, FailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("selfstock.plist"));
    const QVariantList oldList{QStringLiteral("USHA600000"), QStringLiteral("USZA000001")};
    ASSERT_TRUE(PropertyList::write(oldList, path));
    const QByteArray before = readBytes(path);
    QVariantList bigList;
    for (int i = 0; i < 5000; ++i)
        bigList.append(QStringLiteral("USHA%1").arg(600000 + i));

    // A file size limit makes the disk "full" part way through the new file.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that passing the size limit fails the write instead of killing the
    // test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is smaller than the 5000-entry list's XML, so the write fails part way through.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = PropertyList::write(bigList, path);
    // The limit and handler are restored before any expectation runs, so later file operations are
    // not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(PropertyList::readArray(path), oldList);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("selfstock.plist")});
}

TEST(PropertyList, WriteReplacesTheFileInsteadOfWritingIntoIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dingzhi.plist"));
    const QString link = dir.filePath(QStringLiteral("old-contents"));
    ASSERT_TRUE(PropertyList::write(QVariantMap{{QStringLiteral("VERSION"), QStringLiteral("1")}}, path));
    // A hard link keeps the old file's contents reachable. If write wrote into the existing file,
    // the link would show version 2.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    const QByteArray before = readBytes(link);

    ASSERT_TRUE(PropertyList::write(QVariantMap{{QStringLiteral("VERSION"), QStringLiteral("2")}}, path));

    EXPECT_EQ(readBytes(link), before);
    EXPECT_EQ(PropertyList::readDictionary(path)->value(QStringLiteral("VERSION")), QVariant(QStringLiteral("2")));
}
