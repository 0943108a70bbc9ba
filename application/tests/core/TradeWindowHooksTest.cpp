#include "Trade/TradeWindowHooks.h"

#include "Platform/NotificationCenter.h"
#include "Trade/TradeAndQuotaMutual.h"

#include "FakeReachabilityMonitor.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(TradeWindowHooks, FilledSlotsRunAndEmptyOnesDoNothing)
{
    TradeWindowHooks::setRiskCheck(nullptr);
    TradeWindowHooks::setBranchNotice(nullptr);
    TradeWindowHooks::setLastLoginEcho(nullptr);
    TradeWindowHooks::startRiskCheck(nullptr);
    TradeWindowHooks::showBranchNotice(nullptr, QStringLiteral("notice"));
    TradeWindowHooks::showLastLoginEcho(QStringLiteral("echo"));

    QStringList calls;
    TradeWindowHooks::setRiskCheck([&](const std::shared_ptr<UserModel>&) { calls << QStringLiteral("risk"); });
    TradeWindowHooks::setBranchNotice(
        [&](const std::shared_ptr<UserModel>&, const QString& notice) { calls << QStringLiteral("notice ") + notice; });
    // A hook may empty its own slot while it runs.
    TradeWindowHooks::setLastLoginEcho([&](const QString& text) {
        calls << QStringLiteral("echo ") + text;
        TradeWindowHooks::setLastLoginEcho(nullptr);
    });
    TradeWindowHooks::startRiskCheck(nullptr);
    TradeWindowHooks::showBranchNotice(nullptr, QStringLiteral("维护"));
    TradeWindowHooks::showLastLoginEcho(QStringLiteral("上次登录"));
    TradeWindowHooks::showLastLoginEcho(QStringLiteral("again"));
    EXPECT_EQ(calls, (QStringList{"risk", "notice 维护", "echo 上次登录"}));
    TradeWindowHooks::setRiskCheck(nullptr);
    TradeWindowHooks::setBranchNotice(nullptr);
}

TEST(TradeWindowHooks, AnEmptyReconnectSlotOffersNothingAndAFilledOneSaysWhetherItShowed)
{
    NotificationCenter center;
    FakeReachabilityMonitor reachability{center};
    TradeAndQuotaMutual bridge{{.center = &center, .reachability = &reachability, .createCalendar = [] {}}};
    bool answered = false;
    TradeWindowHooks::setReconnectOffer(nullptr);
    EXPECT_FALSE(TradeWindowHooks::offerReconnect(bridge, nullptr, [&](bool) { answered = true; }));

    bool shows = true;
    TradeWindowHooks::setReconnectOffer(
        [&](TradeAndQuotaMutual&, AlertPresenter*, TradeWindowHooks::ReconnectAnswer answer) {
            answer(true);
            return shows;
        });
    EXPECT_TRUE(TradeWindowHooks::offerReconnect(bridge, nullptr, [&](bool reconnect) { answered = reconnect; }));
    EXPECT_TRUE(answered);
    shows = false;
    EXPECT_FALSE(TradeWindowHooks::offerReconnect(bridge, nullptr, [](bool) {}));
    TradeWindowHooks::setReconnectOffer(nullptr);
}
