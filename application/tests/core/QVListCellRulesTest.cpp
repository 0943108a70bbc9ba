#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"

#include <gtest/gtest.h>

TEST(QVListCellRules, TwoDecimalsShowNoNegativeZero)
{
    const struct
    {
        std::optional<double> value;
        const char* text;
    } cases[] = {
        {0.004, "0.00"}, {-0.004, "0.00"}, {-0.0049, "0.00"}, {0.0, "0.00"}, {-0.006, "-0.01"},
        {1.5, "1.50"},   {-2.346, "-2.35"}, {0.006, "0.01"}, {std::nullopt, "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QVListCellRules::twoDecimalsZeroBand(c.value), QString::fromLatin1(c.text));
    }
}
