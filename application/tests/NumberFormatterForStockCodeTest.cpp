/*
 * Checks that the stock-code formatter accepts only one whole number, which may be signed or
 * padded by spaces, and that its value round-trips as the edited text with leading zeros kept.
 */
#include "Trade/GUI_Layer/Controls/NumberFormatterForStockCode.h"

#include "ValidatorCases.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

TEST(NumberFormatterForStockCode, LetsInOnlyOneWholeNumber)
{
    // Empty text counts as valid, and so do surrounding spaces and leading zeros. Spaces alone, a
    // lone sign, a decimal point and an inner space do not.
    expectValidates(NumberFormatterForStockCode(), {
        {"600000", true}, {"-1", true},  {" 12 ", true}, {"", true},    {"+7", true},  {"000001", true},
        {"60a", false},   {"1.5", false}, {"-", false},  {"  ", false}, {"1 2", false}, {"a1", false},
    });
}

TEST(NumberFormatterForStockCode, TheValueIsTheEditedText)
{
    QLineEdit field;
    NumberFormatterForStockCode formatter;
    field.setValidator(&formatter);

    // Typing through the field runs the validator on each keystroke, so only the letter is dropped
    // and the zeros around it stay.
    QTest::keyClicks(&field, QStringLiteral("0a00001"));

    EXPECT_EQ(field.text(), QStringLiteral("000001")) << "the letter is refused, the zeros stay";
    QVariant value;
    EXPECT_TRUE(NumberFormatterForStockCode::getObjectValue(&value, field.text()));
    EXPECT_EQ(value, QVariant(QStringLiteral("000001")));
    EXPECT_FALSE(NumberFormatterForStockCode::getObjectValue(nullptr, field.text()));
    EXPECT_EQ(NumberFormatterForStockCode::stringForObjectValue(value), QStringLiteral("000001"));
    // A value that is not a string gives a null string, not a formatted number.
    EXPECT_TRUE(NumberFormatterForStockCode::stringForObjectValue(QVariant(12)).isNull());
}
