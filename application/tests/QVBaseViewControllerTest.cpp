/*
 * Checks that QVBaseViewController keeps the optional parameter map it is given and reads
 * stockCode and market from its StockCode and Market entries. A null optional keeps the current
 * values, while any map replaces them. getParamsOfCurrentComponent returns a copy. Observers
 * registered on a NotificationCenter under the controller are removed when it is destroyed.
 */
#include "GUI_Layer/AppKit/QVBaseViewController.h"

#include "Platform/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// Holds the two keys that are read plus one extra, to show the whole map is kept.
const QVariantMap Params{{QStringLiteral("StockCode"), QStringLiteral("600000")},
                         {QStringLiteral("Market"), QStringLiteral("USHA")},
                         {QStringLiteral("Extra"), 7}};

} // namespace

TEST(QVBaseViewController, ParamsGiveStockCodeAndMarket)
{
    QVBaseViewController page;
    page.setParams(Params);

    EXPECT_EQ(page.stockCode(), QStringLiteral("600000"));
    EXPECT_EQ(page.market(), QStringLiteral("USHA"));
    EXPECT_EQ(page.getParamsOfCurrentComponent(), Params);
}

TEST(QVBaseViewController, NoDictionaryKeepsTheOldValues)
{
    QVBaseViewController page;
    page.setParams(Params);

    // A null optional is not an empty map: the previous map and values stay.
    page.setParams(std::nullopt);

    EXPECT_EQ(page.stockCode(), QStringLiteral("600000"));
    EXPECT_EQ(page.market(), QStringLiteral("USHA"));
    EXPECT_EQ(page.getParamsOfCurrentComponent(), Params);
}

TEST(QVBaseViewController, DictionaryWithoutMarketLeavesTheMarketEmpty)
{
    QVBaseViewController page;
    page.setParams(Params);

    // A new map replaces the old one outright, so a missing Market key reads as empty rather than
    // the old market.
    page.setParams(QVariantMap{{QStringLiteral("StockCode"), QStringLiteral("000001")}});

    EXPECT_EQ(page.stockCode(), QStringLiteral("000001"));
    EXPECT_TRUE(page.market().isEmpty());
}

TEST(QVBaseViewController, ChangingTheReturnedParamsChangesNothing)
{
    QVBaseViewController page;
    page.setParams(Params);

    // A copy: editing it leaves the stored map and the market unchanged.
    QVariantMap copy = page.getParamsOfCurrentComponent();
    copy.insert(QStringLiteral("Market"), QStringLiteral("USZA"));
    copy.remove(QStringLiteral("Extra"));

    EXPECT_EQ(page.getParamsOfCurrentComponent(), Params);
    EXPECT_EQ(page.market(), QStringLiteral("USHA"));
}

TEST(QVBaseViewController, ObserversAreDroppedOnDestruction)
{
    NotificationCenter center;
    int heard = 0;
    {
        // Both observers are registered under page. One post is heard while page exists, and after
        // the scope neither name has observers, so heard stays 1.
        QVBaseViewController page(nullptr, &center);
        center.addObserver(&page, QStringLiteral("A"), [&](const Notification&) { ++heard; });
        center.addObserver(&page, QStringLiteral("B"), [&](const Notification&) { ++heard; });
        center.post(QStringLiteral("A"));
    }
    center.post(QStringLiteral("A"));
    center.post(QStringLiteral("B"));

    EXPECT_EQ(heard, 1);
    EXPECT_EQ(center.observerCount(QStringLiteral("A")), 0);
    EXPECT_EQ(center.observerCount(QStringLiteral("B")), 0);
}
