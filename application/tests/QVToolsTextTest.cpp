/*
 * Checks QVTools text and colour helpers: amounts with Chinese units, cell strings,
 * fixed-precision numbers with sign modes, and rise, fall and neutral colours with the no-value
 * mark. It also covers pinyin-aware comparison, hex of the low 16 bits, and turning a timestamp
 * into US time using a FakeClock for the current moment. Across these helpers NoValue, NaN,
 * infinity, a missing optional and unparsable text all come out as "--".
 */
#include "Public/QVTools.h"

#include "Deep_Layer/QuoteDataTypeIds.h"

#include "FakeClock.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace {
constexpr double NoValue = QuoteDataTypeIds::NoValue;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
// The shared display text for no value.
const QString None = QStringLiteral("--");

// The literals holding Chinese are UTF-8, so they go through fromUtf8.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}
}

TEST(QVTools, WithUnit)
{
    // Values under 10000 are rounded to whole numbers, so 9999.6 shows as "10000" rather than
    // "1.00万". 123456789 / 1e8 gives "1.23亿". Surrounding spaces and a leading plus are accepted,
    // but commas, trailing letters, inf and nan are not.
    const std::pair<const char*, const char*> cases[] = {
        {"123456789", "1.23亿"},
        {"-15000", "-1.50万"},
        {"9999.6", "10000"},
        {"9999.4", "9999"},
        {"10000", "1.00万"},
        {"1500000000000", "1.50万亿"},
        {"-2.5e12", "-2.50万亿"},
        {"5000000000", "50.00亿"},  // amounts above the no-value mark are real values
        {"0", "0"},
        {" 12 ", "12"},
        {"+1.50", "2"},
        // No value, missing or not a number.
        {"4294967295", "--"},
        {"4294967295.00", "--"},
        {"--", "--"},
        {"", "--"},
        {"abc", "--"},
        {"12abc", "--"},
        {"1,234", "--"},
        {"inf", "--"},
        {"nan", "--"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(QVTools::withUnit(u8(text)), u8(shown)) << text;
    EXPECT_EQ(QVTools::withUnit(QString()), None);
}

TEST(QVTools, LoadStringForCell)
{
    // Text passes through unchanged, even non-numbers and 4294967296; only the no-value mark, with
    // or without decimals, and empty text become "--".
    const std::pair<const char*, const char*> cases[] = {
        {"12.5", "12.5"}, {"平安银行", "平安银行"}, {"4294967296", "4294967296"}, {"0", "0"},
        {"4294967295", "--"}, {"4294967295.0", "--"}, {"", "--"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(QVTools::loadStringForCell(u8(text)), u8(shown)) << text;
    EXPECT_EQ(QVTools::loadStringForCell(QString()), None);
}

TEST(QVTools, StringNumberAndPrecisionToFit)
{
    struct Case
    {
        std::optional<double> number;
        int format;
        QString text;
    };
    // A format outside 1 to 3 gives a null string, yet a no-value input gives "--" even with
    // format 0, so no value is checked before the format.
    const Case cases[] = {
        {1.25, 1, QStringLiteral("1.2")},  {1.23456, 2, QStringLiteral("1.23")}, {1.23456, 3, QStringLiteral("1.235")},
        {-0.5, 2, QStringLiteral("-0.50")}, {1.5, 0, QString()},                  {1.5, 4, QString()},
        {std::nullopt, 2, None},            {NoValue, 2, None},                   {NaN, 2, None},
        {Infinity, 1, None},                {std::nullopt, 0, None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVTools::stringNumber(c.number, c.format), c.text) << c.number.value_or(-99) << " " << c.format;

    // Magnitudes below 0.01, including 0 and -0.0099, get three decimals; 0.01 and above get two.
    const std::pair<std::optional<double>, QString> fits[] = {
        {0.005, QStringLiteral("%.3f")}, {-0.0099, QStringLiteral("%.3f")}, {0, QStringLiteral("%.3f")},
        {0.01, QStringLiteral("%.2f")},  {-3, QStringLiteral("%.2f")},      {std::nullopt, None},
        {NoValue, None},                 {NaN, None},
    };
    for (const auto& [number, format] : fits)
        EXPECT_EQ(QVTools::precisionToFit(number), format) << number.value_or(-99);
}

TEST(QVTools, NumberSignModesAndUnits)
{
    struct Case
    {
        std::optional<double> number;
        int precision;
        int mode;
        bool united;
        QString text;
    };
    // Mode 0 drops the minus, 1 adds a plus and drops the minus, 2 keeps only the minus, and 3
    // keeps both signs; zero never gets a sign. A precision of 0 or below rounds to a whole
    // number, so 1.5 with -2 gives "2".
    const Case cases[] = {
        {-1.5, 2, 0, false, QStringLiteral("1.50")},
        {-1.5, 2, 3, false, QStringLiteral("-1.50")},
        {1.5, 2, 1, false, QStringLiteral("+1.50")},
        {-1.5, 2, 1, false, QStringLiteral("1.50")},
        {1.5, 2, 0, false, QStringLiteral("1.50")},
        {1.5, 2, 3, false, QStringLiteral("+1.50")},
        {-1.5, 2, 2, false, QStringLiteral("-1.50")},
        {1.5, 2, 2, false, QStringLiteral("1.50")},
        {0, 2, 1, false, QStringLiteral("0.00")},
        {0, 2, 3, false, QStringLiteral("0.00")},
        {2.5, 0, 0, false, QStringLiteral("2")},
        {1234.5678, 3, 2, false, QStringLiteral("1234.568")},
        {12345678, 2, 3, false, QStringLiteral("+12345678.00")},
        {1.5, -2, 0, false, QStringLiteral("2")},
        // Through withUnit: a plus is dropped, a minus remains.
        {1234567, 2, 3, true, u8("123.46万")},
        {-1234567, 2, 3, true, u8("-123.46万")},
        {-1234567, 2, 0, true, u8("123.46万")},
        {1.5, 2, 1, true, QStringLiteral("2")},
        // No value.
        {std::nullopt, 2, 0, false, None},
        {NoValue, 2, 3, false, None},
        {NoValue, 2, 3, true, None},
        {NaN, 2, 1, false, None},
        {-Infinity, 2, 0, true, None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVTools::number(c.number, c.precision, c.mode, c.united), c.text)
            << c.number.value_or(-99) << " mode " << c.mode << " united " << c.united;
}

TEST(QVTools, RiseFallAndNeutralColours)
{
    // The three colours are fixed RGB values and fully opaque.
    EXPECT_EQ(QVTools::riseColor(), QColor(233, 51, 51));
    EXPECT_EQ(QVTools::fallColor(), QColor(68, 169, 80));
    EXPECT_EQ(QVTools::neutralColor(), QColor(30, 50, 65));
    EXPECT_EQ(QVTools::riseColor().alpha(), 255);

    // Only the no-value mark itself is no value: an index's daily amount runs to 3.1e11 yuan.
    const std::tuple<double, bool, bool> abnormal[] = {
        {NoValue, true, true}, {3.1e11, false, false}, {NoValue - 1, false, false}, {NoValue + 1, false, false},
        {0, false, true}, {-1, false, false}, {NaN, true, true},
    };
    // isAbnormalNumberEx also counts 0 as abnormal, while -1 is normal for both checks.
    for (const auto& [value, isAbnormal, isAbnormalEx] : abnormal) {
        EXPECT_EQ(QVTools::isAbnormalNumber(value), isAbnormal) << value;
        EXPECT_EQ(QVTools::isAbnormalNumberEx(value), isAbnormalEx) << value;
    }

    // The colour follows the value's sign, except that NoValue, though positive, is neutral.
    const std::pair<double, QColor> byValue[] = {
        {0.01, QVTools::riseColor()}, {-0.01, QVTools::fallColor()}, {0, QVTools::neutralColor()},
        {NoValue, QVTools::neutralColor()}, {3.1e11, QVTools::riseColor()},
    };
    for (const auto& [value, colour] : byValue)
        EXPECT_EQ(QVTools::getColorByJudgeNumberValue(value), colour) << value;

    // A value above its target is rise and below it is fall. If either side is NoValue the result
    // is neutral, and negatives compare normally: -1 above -2 is rise.
    const std::tuple<double, double, QColor> judged[] = {
        {10, 10.5, QVTools::riseColor()},   {10, 9.5, QVTools::fallColor()},     {10, 10, QVTools::neutralColor()},
        {NoValue, 1, QVTools::neutralColor()}, {1, NoValue, QVTools::neutralColor()}, {-2, -1, QVTools::riseColor()},
    };
    for (const auto& [target, value, colour] : judged)
        EXPECT_EQ(QVTools::getJudgedColorOfTargetValue(target, value), colour) << target << " " << value;
}

TEST(QVTools, OnlyTheNoValueMarkIsNoValueForAmounts)
{
    // 4294967294 lies one below the mark, so it is a real amount shown as 42.95亿.
    const struct
    {
        double amount;
        bool noValue;
        const char* text;
    } cases[] = {
        {4294967294.0, false, "42.95亿"},
        {4294967295.0, true, "--"},
        {3.1e11, false, "3100.00亿"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVTools::isAbnormalNumber(c.amount), c.noValue) << c.amount;
        EXPECT_EQ(QVTools::withUnit(c.amount), u8(c.text)) << c.amount;
        EXPECT_EQ(QVTools::getColorByJudgeNumberValue(c.amount),
                  c.noValue ? QVTools::neutralColor() : QVTools::riseColor()) << c.amount;
    }
}

TEST(QVTools, CompareStringPutsChineseAfterLatinAndInPinyinOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        int result;
    };
    // Empty text compares equal to anything. Latin letters and digits sort before Chinese, Chinese
    // sorts by pinyin ("阿" before "中"), upper-case "B" sorts before "a", and a longer string with
    // an equal prefix is greater.
    const Case cases[] = {
        {"ab", "a", 1},      {"a", "ab", -1},     {"a", "a", 0},      {"abc", "abc", 0},  {"abc", "abd", -1},
        {"abd", "abc", 1},   {"", "x", 0},        {"x", "", 0},       {"中", "a", 1},     {"a", "中", -1},
        {"9", "中", -1},     {"阿", "中", -1},    {"中", "阿", 1},    {"x中", "x阿", 1},  {"B", "a", -1},
        {"a", "B", 1},       {"中国", "中", 1},   {"平安", "平", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVTools::compareString(u8(c.a), u8(c.b)), c.result) << c.a << " / " << c.b;

    // comparisonResultOf looks only at the first character: "ab" and "ac" are equal, and "招商"
    // follows "平安" by the pinyin of their first characters.
    const Case firsts[] = {
        {"ab", "ac", 0}, {"b", "a", 1}, {"中x", "ay", 1}, {"a", "中", -1}, {"招商", "平安", 1}, {"", "a", 0},
    };
    for (const Case& c : firsts)
        EXPECT_EQ(QVTools::comparisonResultOf(u8(c.a), u8(c.b)), c.result) << c.a << " / " << c.b;
}

TEST(QVTools, LongCommonPrefixesCompareWithoutDeepCalls)
{
    // The 200000-character shared prefix has to be passed before the final character decides the
    // result.
    const QString common(200000, QLatin1Char('a'));
    EXPECT_EQ(QVTools::compareString(common + QLatin1Char('b'), common + QLatin1Char('c')), -1);
    EXPECT_EQ(QVTools::compareString(common, common), 0);
}

TEST(QVTools, FirstCharIsChineseChar)
{
    // Only the first character counts, and the range 0x4E00 to 0x9FA5 includes both ends.
    const std::pair<QString, bool> cases[] = {
        {QString(), false},
        {u8("中"), true},
        {QString(QChar(0x4E00)), true},
        {QString(QChar(0x9FA5)), true},
        {QString(QChar(0x4DFF)), false},
        {QString(QChar(0x9FA6)), false},
        {u8("a中"), false},
        {u8("中a"), true},
    };
    for (const auto& [text, chinese] : cases)
        EXPECT_EQ(QVTools::firstCharIsChineseChar(text), chinese) << text.toStdString();
}

TEST(QVTools, ToHexShowsTheLow16Bits)
{
    // The result is upper-case with no padding and keeps only the low 16 bits, so 0x1FFFF and -1
    // both give "FFFF".
    const std::pair<long long, const char*> cases[] = {
        {0x1A2B, "1A2B"}, {0x10000, "0"}, {0, "0"}, {0xF, "F"}, {10, "A"}, {0x1FFFF, "FFFF"}, {0x100, "100"}, {-1, "FFFF"},
    };
    for (const auto& [number, hex] : cases)
        EXPECT_EQ(QVTools::toHex(number), QString::fromLatin1(hex)) << number;
}

TEST(QVTools, USDateTakesBothOffsetsAtTheClocksMoment)
{
    const qint64 instant = 1700000000;  // November 2023
    struct Case
    {
        QDateTime now;
        qint64 shiftHours;
    };
    // The shift comes from the clock's current moment, not from the November instant: 12 hours
    // while New York keeps summer time (UTC-4 against China's UTC+8) and 13 in winter (UTC-5).
    const Case cases[] = {
        {QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC), -12},
        {QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC), -13},
        // New York moves its clocks at 02:00 local (07:00 UTC) on 10 March 2024.
        {QDateTime(QDate(2024, 3, 10), QTime(6, 59), Qt::UTC), -13},
        {QDateTime(QDate(2024, 3, 10), QTime(7, 0), Qt::UTC), -12},
    };
    for (const Case& c : cases) {
        // Passing the clock fixes "now" for the conversion.
        const FakeClock clock(c.now);
        const QDateTime moved = QVTools::USDateWithCNDate(double(instant), &clock);
        EXPECT_EQ(moved.toSecsSinceEpoch(), instant + c.shiftHours * 3600) << c.now.toString(Qt::ISODate).toStdString();
    }
    const FakeClock clock(QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC));
    // Fractional seconds survive as milliseconds: .25 gives 250 ms.
    EXPECT_EQ(QVTools::USDateWithCNDate(1700000000.25, &clock).toMSecsSinceEpoch(), 1700000000250 - 12 * 3600 * 1000);
    // NaN gives an invalid QDateTime.
    EXPECT_FALSE(QVTools::USDateWithCNDate(NaN, &clock).isValid());
}
