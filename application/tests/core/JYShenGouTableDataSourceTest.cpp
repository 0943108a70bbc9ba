/*
 * Checks JYShenGouTableDataSource's amount rule, its ticking and its reset. The source keeps a
 * list of codes plus per-code dictionaries, which the tests fill directly through reference
 * accessors. amountByRule takes the entered text and a row into the code list and returns the
 * amount to show. That amount is rounded down to a lot chosen by the share's flags, or by its
 * market name when it has no flags, and is held to the share's maximum.
 */
#include "Trade/GUI_Layer/View/XinGu/JYShenGouTableDataSource.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

// One listed share with a maximum of 5000.
JYShenGouTableDataSource shareWith(const QString& flags, const QString& market)
{
    // Returned by value, so each case works on its own copy; a null flags argument leaves the
    // share with no flags entry at all.
    JYShenGouTableDataSource source;
    source.stockCodeAry() = {"780001"};
    source.maxAmountDic().insert("780001", "5000");
    if (!flags.isNull())
        source.setTypeDic().insert("780001", flags);
    source.setCodeNameDic().insert("780001", market);
    return source;
}

} // namespace

TEST(JYShenGouTableDataSource, AmountsKeepToTheLotAndTheMaximum)
{
    const QString noFlags;
    // Worked through the table: 1700 becomes 1500 with flags 20, 1000 with flags 10, and stays
    // 1700 with flags 0. Without flags, the first market name gives 1500, the second gives 1000,
    // and no name gives 1700. 9999 with flags 10 is held to the 5000 maximum, and text with no
    // leading digits or a negative number gives 0.
    const struct
    {
        QString entry;
        QString flags;
        QString market;
        QString amount;
    } cases[] = {
        {"1700", "20", "上海A股", "1500"},
        {"1700", "10", "深圳A股", "1000"},
        {"1700", "0", "深圳A股", "1700"},
        {"1700", noFlags, "深圳A股", "1500"},
        {"1700", noFlags, "上海A股", "1000"},
        {"1700", noFlags, "", "1700"},
        {"9999", "10", "", "5000"},
        {"abc", "20", "深圳A股", "0"},
        {"abc", noFlags, "", "0"},
        {"1700", "1a", "", "1500"},
        {"-600", noFlags, "", "0"},
        {"1700abc", "30", "", "1500"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shareWith(c.flags, c.market).amountByRule(c.entry, 0), c.amount)
            << c.entry.toStdString() << " flags " << c.flags.toStdString() << " " << c.market.toStdString();
    }
    // With no maximum recorded the rule gives 0, while a row outside the code list gives the
    // placeholder "- -" instead of a number.
    JYShenGouTableDataSource noMaximum = shareWith(noFlags, "");
    noMaximum.maxAmountDic().clear();
    EXPECT_EQ(noMaximum.amountByRule("1000", 0), "0") << "a share without a maximum";
    EXPECT_EQ(noMaximum.amountByRule("1000", 1), "- -") << "a row past the list";
    EXPECT_EQ(noMaximum.amountByRule("1000", -1), "- -");
}

TEST(JYShenGouTableDataSource, TicksKeepTheirOrderAndResetEmptiesEverything)
{
    // tickAllCodes ticks codes in code-list order. Unticking and then re-ticking a code moves it
    // to the end, and ticking a code that is already ticked does not add it twice.
    JYShenGouTableDataSource source = shareWith("10", "上海A股");
    source.stockCodeAry() << "780002" << "780003";
    source.stockNameDic().insert("780001", "新股");
    source.priceDic().insert("780001", "9.8");
    source.amountDic().insert("780001", "1000");
    source.tickAllCodes();
    EXPECT_EQ(source.tickedCodes(), (QStringList{"780001", "780002", "780003"}));
    source.setTicked("780001", false);
    source.setTicked("780001", true);
    source.setTicked("780002", true);
    EXPECT_EQ(source.tickedCodes(), (QStringList{"780002", "780003", "780001"})) << "a code is ticked once";

    // resetData empties the code list, the ticks and all six dictionaries, so the source can be
    // filled again from nothing.
    source.resetData();
    EXPECT_TRUE(source.stockCodeAry().isEmpty());
    EXPECT_TRUE(source.tickedCodes().isEmpty());
    for (const auto* map : {&source.stockNameDic(), &source.priceDic(), &source.maxAmountDic(), &source.amountDic(),
                            &source.setTypeDic(), &source.setCodeNameDic()})
        EXPECT_FALSE(map->contains("780001"));
}
