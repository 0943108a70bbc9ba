/*
 * Checks that FormatterForPrice, used as a QValidator, lets through only text that reads as one
 * decimal number. Outer whitespace, a sign and an exponent are allowed; partial, hex, word or
 * comma forms are refused. It then types keystrokes into a QLineEdit to see which characters
 * survive. It also checks the static conversions between the text and a QVariant.
 */
#include "Trade/GUI_Layer/Controls/FormatterForPrice.h"

#include "ValidatorCases.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

TEST(FormatterForPrice, LetsInOnlyOneDecimalNumber)
{
    expectValidates(FormatterForPrice(), {
        {"", true},       {"12", true},    {"12.50", true}, {"-3", true},  {" 12 ", true},   {"1e3", true},
        {"+0.5", true},   {".5", true},    {"12\n", true},  {"2E-2", true},
        {"abc", false},   {"12a", false},  {"1.2.3", false}, {"12,5", false}, {"-", false},  {".", false},
        {"inf", false},   {"nan", false},  {"0x1p3", false}, {"1e", false},   {"   ", false}, {"1 2", false},
        {"NULL", false},  {"Infinity", false},
    });
}

TEST(FormatterForPrice, TypingASignOrAPointIntoAnEmptyFieldIsRefusedAndThePriceKeepsItsZeros)
{
    QLineEdit field;
    FormatterForPrice formatter;
    field.setValidator(&formatter);

    // A lone sign is refused outright rather than kept as an intermediate state, matching the "-"
    // row of the table above.
    QTest::keyClicks(&field, QStringLiteral("-"));
    EXPECT_EQ(field.text(), QString());
    QTest::keyClicks(&field, QStringLiteral("."));
    EXPECT_EQ(field.text(), QString());

    // Each key is checked on its own: 'x' and ',' are dropped and the rest build "10.50".
    QTest::keyClicks(&field, QStringLiteral("1x0.5,0"));

    EXPECT_EQ(field.text(), QStringLiteral("10.50")) << "the letter and the comma are refused";
    QVariant value;
    EXPECT_TRUE(FormatterForPrice::getObjectValue(&value, field.text()));
    // The value stays the text, so the trailing zero is kept.
    EXPECT_EQ(value, QVariant(QStringLiteral("10.50")));
    // With no place to write the value the call reports failure.
    EXPECT_FALSE(FormatterForPrice::getObjectValue(nullptr, field.text()));
    EXPECT_EQ(FormatterForPrice::stringForObjectValue(value), QStringLiteral("10.50"));
    // Only a string variant converts back; a double yields a null QString.
    EXPECT_TRUE(FormatterForPrice::stringForObjectValue(QVariant(12.5)).isNull()) << "a number is no text";
}
