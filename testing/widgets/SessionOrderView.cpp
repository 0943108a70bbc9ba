#include "SessionOrderView.h"

#include "RealTradeSession.h"

SessionOrderView::SessionOrderView(RealTradeSession& session, const configmanager* texts)
    : view({.users = &session.accounts.users,
            .config = texts,
            .dataService = &data,
            .center = &session.center,
            .alerts = &session.accounts.alerts,
            .timers = &session.accounts.timers,
            .notifications = &notifications})
{
    view.resize(800, JYMaiMaiViewLayout::Height);
    view.show();
    view.didAppear();
}
