/*
 * Runs IsSimplePassword over a table of texts, each paired with the verdict it must get. Short,
 * repeated, alternating and one-step runs are simple. The empty text, irregular digits, mixed
 * letters and digits, and the CJK run are not.
 */
#include "Trade/GUI_Layer/WindowController/ModifyPwd/IsSimplePassword.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// 40 distinct code units, most of them stepping by one: the count stops the test first.
QString fortyDistinctUnits()
{
    QString text;
    for (char16_t unit = u'A'; unit < u'A' + 40; ++unit)
        text.append(QChar(unit));
    return text;
}

} // namespace

TEST(IsSimplePassword, ShortRepeatedPairedAndSteppingTextsAreSimple)
{
    const struct
    {
        QString text;
        bool simple;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("12345"), true},
        {QStringLiteral("a"), true},
        {QStringLiteral("111111"), true},
        {QStringLiteral("123456"), true},
        {QStringLiteral("654321"), true},
        {QStringLiteral("abcdef"), true},
        {QStringLiteral("121212"), true},
        {QStringLiteral("122111"), true},
        {QStringLiteral("135790"), false},
        {QStringLiteral("a1b2c3"), false},
        {QStringLiteral("123457"), false},
        {QStringLiteral("246810"), false},
        {QStringLiteral("甲乙丙丁戊己"), false},
        {fortyDistinctUnits(), false},
        {fortyDistinctUnits().left(39), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSimplePassword(c.text), c.simple) << c.text.toStdString();
}
