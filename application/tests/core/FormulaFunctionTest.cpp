#include "GUI_Layer/Drawing/FormulaFunction.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <vector>

namespace {
}

TEST(FormulaFunction, RecursiveStepsKeepTheirOrderOfOperations)
{
    struct Case
    {
        const char* name;
        double result;
        double expected;
    };
    // Bit-exact: the charts' values depend on the order in which these are formed.
    const Case cases[] = {
        {"EMA 12 from 0", EMA(12, 13.0, 0.0), 2.0},
        {"EMA 12 steady", EMA(12, 10.0, 10.0), 10.0},
        {"EMA 12 order", EMA(12, 0.1, 0.7), (0.1 + 0.1 + 11.0 * 0.7) / 13.0},
        {"EMA 26 order", EMA(26, 10.37, 9.91), (10.37 + 10.37 + 25.0 * 9.91) / 27.0},
        {"DEA is EMA", DEA(9, 0.3, 0.1), EMA(9, 0.3, 0.1)},
        {"DIFF", DIFF(10.5, 10.25), 0.25},
        {"MACD", MACD(0.5, 0.25), 0.5},
        {"SMA 3 1", SMA(3, 1, 90.0, 30.0), 50.0},
        {"SMA order", SMA(6, 1, 0.7, 0.1), (0.7 * 1 + 5.0 * 0.1) / 6},
        {"KDJ J is not clamped", KDJ_J(80.0, 70.0), 100.0},
        {"KDJ J below 0", KDJ_J(10.0, 40.0), -50.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(FormulaFunction, PeriodThatWouldDivideByZeroKeepsThePreviousValue)
{
    EXPECT_EQ(EMA(-1, 5.0, 3.5), 3.5);
    EXPECT_EQ(DEA(-1, 5.0, 3.5), 3.5);
    EXPECT_EQ(SMA(0, 1, 5.0, 3.5), 3.5);
    EXPECT_EQ(SMA(0, 0, 5.0, 3.5), 3.5);
    // Extreme periods form their difference without overflow.
    EXPECT_TRUE(std::isfinite(SMA(-2147483647 - 1, 2147483647, 1.0, 1.0)));
}

TEST(FormulaFunction, RawStochasticValue)
{
    EXPECT_EQ(RSV(5.0, 5.0, 5.0), 0.0);
    EXPECT_EQ(RSV(7.0, 5.0, 9.0), 50.0);
    EXPECT_EQ(RSV(9.0, 5.0, 9.0), 100.0);
    EXPECT_EQ(RSV(0.3, 0.1, 0.7), (0.3 - 0.1) / (0.7 - 0.1) * 100);
}

TEST(FormulaFunction, StandardDeviationDividesByCountPlusOne)
{
    const std::vector<double> two{1, 3};
    EXPECT_DOUBLE_EQ(STD(two, 2), std::sqrt(2.0 / 3.0));
    // The caller's mean is used as given, not recomputed.
    EXPECT_DOUBLE_EQ(STD(two, 0), std::sqrt(10.0 / 3.0));
    EXPECT_EQ(STD({}, 2), 0.0);
    std::vector<double> window(20, 10.0);
    window[0] = 31.0;
    EXPECT_DOUBLE_EQ(STD(window, 10.0), std::sqrt(21.0 * 21.0 / 21.0));
}

TEST(FormulaFunction, AmplitudeIsZeroWhenItCannotBeComputed)
{
    struct Case
    {
        const char* name;
        double high, low, previousClose, expected;
    };
    const Case cases[] = {
        {"plain", 11, 10, 10, 10},
        {"flat day", 10, 10, 10, 0},
        {"previous close 0", 11, 10, 0, 0},
        {"low above high", 11, 12, 10, 0},
        {"high missing", QuoteDataTypeIds::NoValue, 10, 10, 0},
        {"low missing", 11, QuoteDataTypeIds::NoValue, 10, 0},
        {"previous close missing", 11, 10, QuoteDataTypeIds::NoValue, 0},
        {"all missing", QuoteDataTypeIds::NoValue, QuoteDataTypeIds::NoValue, QuoteDataTypeIds::NoValue, 0},
    };
    for (const Case& c : cases) {
        const double amplitude = FormulaFunction::getZhenFuValueWithZuiGao(c.high, c.low, c.previousClose);
        EXPECT_DOUBLE_EQ(amplitude, c.expected) << c.name;
        // As a panel shows it: never the mark printed as a number.
        EXPECT_EQ(QVTools::stringNumber(amplitude, 2), QString::asprintf("%.2f", c.expected)) << c.name;
    }
}
