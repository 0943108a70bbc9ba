#include "Trade/GUI_Layer/View/PTWT/MultiMarketsStock.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A list of the markets given, named after them ("11" → "name 11"), in order.
MultiMarketsStock listOf(const QStringList& markets)
{
    MultiMarketsStock list;
    for (const QString& market : markets)
        list.addStockName(u"name "_s + market, market);
    return list;
}

// The list's markets, in order.
QStringList marketsOf(const MultiMarketsStock& list)
{
    QStringList markets;
    for (const StockNameWithMarket& entry : list.markets())
        markets.append(entry.market);
    return markets;
}

// A list whose last choice is the market given, then refilled with the markets given.
MultiMarketsStock chosenThenRefilled(const QString& chosen, const QStringList& markets)
{
    MultiMarketsStock list = listOf({chosen});
    list.setSelectedMktAsDefault();
    list.resetMarkets();
    for (const QString& market : markets)
        list.addStockName(u"name "_s + market, market);
    return list;
}

} // namespace

TEST(MultiMarketsStock, AMarketAlreadyListedIsIgnored)
{
    MultiMarketsStock list = listOf({u"11"_s, u"12"_s});

    list.addStockName(u"another name"_s, u"11"_s);

    EXPECT_EQ(marketsOf(list), QStringList({u"11"_s, u"12"_s}));
    EXPECT_EQ(list.getStkNameAtIndex(0), u"name 11"_s) << "the first name stays";
    EXPECT_EQ(list.getMarketsCount(), 2);
}

TEST(MultiMarketsStock, SelectingAMarketNotListedAnswersTheCountAndKeepsTheSelection)
{
    MultiMarketsStock list = listOf({u"11"_s, u"12"_s, u"13"_s});
    EXPECT_EQ(list.findMkt(u"12"_s), 1);
    EXPECT_EQ(list.findMkt(u"21"_s), -1);

    EXPECT_EQ(list.selectMkt(u"12"_s), 1);
    EXPECT_EQ(list.selectMkt(u"21"_s), 3);

    EXPECT_EQ(list.selectedMktIndex(), 1);
    EXPECT_EQ(list.getSelectedMkt(), u"12"_s);
}

TEST(MultiMarketsStock, AnIndexOutsideTheListIsNotSet)
{
    MultiMarketsStock list = listOf({u"11"_s, u"12"_s});
    list.setSelectedMktIndex(1);

    for (qint64 outside : {-1LL, 2LL, 100LL})
        list.setSelectedMktIndex(outside);

    EXPECT_EQ(list.selectedMktIndex(), 1);
    EXPECT_EQ(list.getSelectedStkName(), u"name 12"_s);
}

TEST(MultiMarketsStock, ANegativeIndexReadsTheSelectedEntryAndOnePastTheListReadsEmpty)
{
    MultiMarketsStock list = listOf({u"11"_s, u"12"_s});
    list.setSelectedMktIndex(1);

    EXPECT_EQ(list.getStkNameAtIndex(-1), u"name 12"_s);
    EXPECT_EQ(list.getMarketAtIndex(-1), u"12"_s);
    EXPECT_EQ(list.getMarketAtIndex(0), u"11"_s);
    EXPECT_EQ(list.getStkNameAtIndex(2), QString());
    EXPECT_EQ(list.getMarketAtIndex(2), QString());

    MultiMarketsStock empty;
    EXPECT_EQ(empty.getStkNameAtIndex(-1), QString());
    EXPECT_EQ(empty.getSelectedMkt(), std::nullopt);
    EXPECT_EQ(empty.getSelectedStkName(), std::nullopt);
}

TEST(MultiMarketsStock, AChoiceIsNeededOnlyForTwoMarketsOrMoreWithoutTheLastChoice)
{
    const struct
    {
        const char* label;
        QString chosen;
        QStringList markets;
        bool needed;
    } cases[] = {
        {"no market", QString(), {}, false},
        {"one market", QString(), {u"11"_s}, false},
        {"one market, the choice elsewhere", u"13"_s, {u"11"_s}, false},
        {"two markets, no choice yet", QString(), {u"11"_s, u"12"_s}, true},
        {"two markets, the choice elsewhere", u"13"_s, {u"11"_s, u"12"_s}, true},
        {"two markets, the choice among them", u"12"_s, {u"11"_s, u"12"_s}, false},
        {"three markets, the choice first", u"11"_s, {u"11"_s, u"12"_s, u"13"_s}, false},
    };
    for (const auto& c : cases) {
        const MultiMarketsStock list =
            c.chosen.isNull() ? listOf(c.markets) : chosenThenRefilled(c.chosen, c.markets);

        EXPECT_EQ(list.needSelectMarket(), c.needed) << c.label;
    }
}

TEST(MultiMarketsStock, TheLastChoiceSelectsItselfInALaterList)
{
    MultiMarketsStock fresh = listOf({u"11"_s, u"12"_s});
    fresh.setSelectedMktIndex(1);
    EXPECT_EQ(fresh.selectDefaultMkt(), 0) << "no choice yet: the first entry";
    EXPECT_EQ(fresh.getSelectedMkt(), u"11"_s);

    MultiMarketsStock listed = chosenThenRefilled(u"12"_s, {u"11"_s, u"12"_s});
    EXPECT_EQ(listed.selectDefaultMkt(), 1);
    EXPECT_EQ(listed.getSelectedMkt(), u"12"_s);

    MultiMarketsStock absent = chosenThenRefilled(u"13"_s, {u"11"_s, u"12"_s});
    EXPECT_EQ(absent.selectDefaultMkt(), 2) << "the count";
    EXPECT_EQ(absent.getSelectedMkt(), std::nullopt) << "which selects nothing";
    absent.setSelectedMktAsDefault();
    EXPECT_EQ(absent.defaultMkt(), u"13"_s) << "no selection, no new choice";
}

TEST(MultiMarketsStock, ResettingTheMarketsKeepsTheLastChoiceAndResettingAllForgetsIt)
{
    MultiMarketsStock list = listOf({u"11"_s, u"12"_s});
    list.setSelectedMktIndex(1);
    list.setSelectedMktAsDefault();

    list.resetMarkets();
    EXPECT_EQ(list.getMarketsCount(), 0);
    EXPECT_EQ(list.selectedMktIndex(), 0);
    EXPECT_EQ(list.defaultMkt(), u"12"_s);

    list.addStockName(u"name 12"_s, u"12"_s);
    list.setSelectedMktIndex(0);
    list.resetAll();
    EXPECT_EQ(list.getMarketsCount(), 0);
    EXPECT_EQ(list.selectedMktIndex(), 0);
    EXPECT_EQ(list.defaultMkt(), QString());
}
