/*
 * Checks JYShenGouParamModel's storage rules. A default-constructed model holds empty but non-null
 * texts and request type 0. The text setters turn a few no-value spellings into an empty string,
 * and the amount setter keeps only a non-negative leading whole number. Each case builds a fresh
 * model, so no case can leak into the next.
 */
#include "Trade/GUI_Layer/View/XinGu/JYShenGouParamModel.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

TEST(JYShenGouParamModel, ANewModelIsEmpty)
{
    const JYShenGouParamModel order;
    // For each field isEmpty is true and isNull is false, so a null QString never comes out of a
    // fresh model.
    for (const QString& text : {order.strStockCode(), order.strStockName(), order.strPrice(), order.strAmount(),
                                order.strSetCode(), order.strGdzh()}) {
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(text.isNull());
    }
    EXPECT_EQ(order.nReqType(), 0);
}

TEST(JYShenGouParamModel, TextSettersDropTheNoValueTexts)
{
    // The no-value spellings are matched exactly and case-sensitively: NULL and NUL are cleared,
    // lowercase null is kept as typed, and a null QString is stored as an empty non-null one.
    const struct
    {
        QString given;
        QString stored;
    } cases[] = {{"4.56", "4.56"}, {"NULL", ""}, {"NUL", ""}, {"", ""}, {QString(), ""}, {"null", "null"}};
    using Setter = void (JYShenGouParamModel::*)(const QString&);
    using Getter = const QString& (JYShenGouParamModel::*)() const;
    // The amount is left out because its setter follows the numeric rule tested next.
    const std::pair<Setter, Getter> properties[] = {
        {&JYShenGouParamModel::setStrStockCode, &JYShenGouParamModel::strStockCode},
        {&JYShenGouParamModel::setStrStockName, &JYShenGouParamModel::strStockName},
        {&JYShenGouParamModel::setStrPrice, &JYShenGouParamModel::strPrice},
        {&JYShenGouParamModel::setStrSetCode, &JYShenGouParamModel::strSetCode},
        {&JYShenGouParamModel::setStrGdzh, &JYShenGouParamModel::strGdzh},
    };
    for (const auto& [set, get] : properties) {
        for (const auto& c : cases) {
            JYShenGouParamModel order;
            (order.*set)(c.given);
            EXPECT_EQ((order.*get)(), c.stored) << c.given.toStdString();
            EXPECT_FALSE((order.*get)().isNull());
        }
    }
}

// A negative amount would go out as a huge unsigned number.
TEST(JYShenGouParamModel, TheAmountIsTheLeadingWholeNumberAndNeverNegative)
{
    // Leading spaces and a plus sign are skipped, and reading stops at the first non-digit, so
    // 12.9 gives 12 and 1500abc gives 1500. Text with no leading digits gives 0, and so does a
    // minus sign.
    const struct
    {
        QString given;
        QString stored;
    } cases[] = {{"1500", "1500"}, {"1500abc", "1500"}, {"abc", "0"},  {"NULL", "0"}, {QString(), "0"},
                 {"-5", "0"},      {" 700", "700"},     {"12.9", "12"}, {"+30", "30"}};
    for (const auto& c : cases) {
        JYShenGouParamModel order;
        order.setStrAmount(c.given);
        EXPECT_EQ(order.strAmount(), c.stored) << c.given.toStdString();
    }
    JYShenGouParamModel order;
    // The request type is kept as given; 258 comes back unchanged.
    order.setNReqType(258);
    EXPECT_EQ(order.nReqType(), 258);
}
