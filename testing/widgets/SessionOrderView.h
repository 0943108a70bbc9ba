#pragma once

#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"
#include "Trade/notificationManager.h"

#include "FakeDataService.h"
#include "FakeNotificationBackend.h"

class RealTradeSession;
class configmanager;

// The order view, shown, over a real trade session at the fake trade server, with its desktop
// notifications recorded; its string table is the one given, or without one the shared table
// the program reads.
struct SessionOrderView
{
    explicit SessionOrderView(RealTradeSession& session, const configmanager* texts = nullptr);

    FakeNotificationBackend desktop;
    notificationManager notifications{&desktop};
    FakeDataService data;
    JYMaiMaiView view;
};
