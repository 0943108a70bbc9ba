#pragma once

#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"
#include "Trade/notificationManager.h"

#include "BrokerSessionFixture.h"
#include "FakeDataService.h"
#include "FakeNotificationBackend.h"
#include "MaiMaiDesk.h"

// The order view, shown, over a session of BrokerSessionFixture (a real trade session at the fake
// trade server), with the tests' string table and its desktop notifications recorded.
struct BrokerOrderView
{
    explicit BrokerOrderView(BrokerSessionFixture& broker)
        : view({.users = &broker.accounts.users,
                .config = &maimaidesk::orderTexts(),
                .dataService = &data,
                .center = &broker.center,
                .alerts = &broker.accounts.alerts,
                .timers = &broker.accounts.timers,
                .notifications = &notifications})
    {
        view.resize(800, JYMaiMaiViewLayout::Height);
        view.show();
        view.didAppear();
    }

    FakeNotificationBackend desktop;
    notificationManager notifications{&desktop};
    FakeDataService data;
    JYMaiMaiView view;
};
