#include "NotificationSpy.h"
#include "RecordingTradeDelegate.h"
#include "StandInCallRecorder.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/TradeAndQuotaMutual.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

TEST(TradeAndQuotaMutual, TradeClickCallsTheDelegateBackWhileItLives)
{
    NotificationCenter center;
    TradeAndQuotaMutual bridge(&center);
    StandInCallRecorder calls(bridge.calls);
    bridge.onClickTrade();
    auto delegate = std::make_unique<RecordingTradeDelegate>();
    bridge.setDelegate(delegate.get());
    EXPECT_EQ(bridge.delegate(), delegate.get());
    bridge.onClickTrade();
    EXPECT_EQ(delegate->logins, 1);
    EXPECT_EQ(delegate->exits, 0);
    // Held weakly: a destroyed delegate is none.
    delegate.reset();
    EXPECT_EQ(bridge.delegate(), nullptr);
    bridge.onClickTrade();
    // An object that is no delegate counts as none.
    QObject plain;
    bridge.setDelegate(&plain);
    EXPECT_EQ(bridge.delegate(), nullptr);
    bridge.onClickTrade();
    EXPECT_EQ(calls.count(QStringLiteral("onClickTrade")), 4);
}

TEST(TradeAndQuotaMutual, AppExitIsRecordedAndAnnounced)
{
    NotificationCenter center;
    NotificationSpy spy(center, {QString(AppNotification::app_will_close)});
    TradeAndQuotaMutual bridge(&center);
    StandInCallRecorder calls(bridge.calls);
    bridge.onAppWillExit();
    EXPECT_EQ(calls.calls(), QStringList{"onAppWillExit"});
    EXPECT_EQ(spy.count(QString(AppNotification::app_will_close)), 1);
    EXPECT_FALSE(spy.lastObject(QString(AppNotification::app_will_close)).isValid());
}
