/*
 * Checks the table of request-type names. typeNamed and nameOf map each entry's name and type to
 * each other, a few names used by scripts resolve to their types, and a number written as text, an
 * empty name, or an unknown type finds nothing.
 */
#include "Trade/TradeReqType.h"

#include <gtest/gtest.h>

#include <set>

TEST(TradeReqType, EveryNameLeadsToItsOwnTypeAndBack)
{
    std::set<int> types;
    std::set<std::string_view> names;
    for (const TradeReqType::Named& named : TradeReqType::Names) {
        EXPECT_EQ(TradeReqType::typeNamed(named.name), named.type) << named.name;
        EXPECT_EQ(TradeReqType::nameOf(named.type), named.name) << named.type;
        types.insert(named.type);
        names.insert(named.name);
    }
    // Sets as large as the table prove that no two entries share a type or a name.
    EXPECT_EQ(types.size(), std::size(TradeReqType::Names));
    EXPECT_EQ(names.size(), std::size(TradeReqType::Names));
}

TEST(TradeReqType, ScriptsNameTheTypesTheyUse)
{
    EXPECT_EQ(TradeReqType::typeNamed("buy"), TradeReqType::BuyOrder);
    EXPECT_EQ(TradeReqType::typeNamed("stock-query"), TradeReqType::StockQuery);
    EXPECT_EQ(TradeReqType::typeNamed("trade-password"), TradeReqType::TradePasswordLogin);
    EXPECT_EQ(TradeReqType::typeNamed("258"), std::nullopt) << "numbers are not names";
    EXPECT_EQ(TradeReqType::typeNamed(""), std::nullopt);
    EXPECT_TRUE(TradeReqType::nameOf(0x7777).empty());
}
