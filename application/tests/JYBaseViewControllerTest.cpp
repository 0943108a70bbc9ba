#include "Trade/GUI_Layer/Base/JYBaseViewController.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/UserManager.h"

#include "QStringPrinting.h"
#include "RecordingTradeView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace N = AppNotification;

// A trade page whose top view records its hooks.
class RecordingTradePage : public JYBaseViewController
{
public:
    explicit RecordingTradePage(NotificationCenter* center)
        : JYBaseViewController(nullptr, center)
    {
    }

    RecordingTradeView* top() { return static_cast<RecordingTradeView*>(view()); }

protected:
    QWidget* loadView() override { return new RecordingTradeView(nullptr, &m_noAccount); }

private:
    UserManager m_noAccount;
};

} // namespace

TEST(JYBaseViewController, EachNotificationGivesItsHookAndReloadsOnlyWhileVisible)
{
    const struct
    {
        QLatin1StringView name;
        QStringList hooks;
        bool onlyWhileVisible;
        QList<qint64> clearKinds;
    } cases[] = {
        {N::AppReloadDataWhenReConnectedOrServerDidInitNotification, {"reloadQuotaData"}, true, {}},
        {N::wt_refresh_data, {"reloadTradeData", "reloadClearTradeDataWithType"}, true,
         {QVBaseTradeView::ClearKindReload}},
        {N::JYNotification_UserReloadThemes, {"reloadThemes"}, false, {}},
        {N::wtlogin_out, {"shouldClearTradeDataWithType", "reloadClearTradeDataWithType"}, false,
         {QVBaseTradeView::ClearKindLogout}},
        {N::app_will_close, {"shouldClearTradeDataWithType", "reloadClearTradeDataWithType"}, false,
         {QVBaseTradeView::ClearKindAppClose}},
    };
    for (const auto& c : cases) {
        for (const bool visible : {true, false}) {
            NotificationCenter center;
            RecordingTradePage page(&center);
            RecordingTradeView* top = page.top();
            page.viewDidAppear();
            if (!visible)
                page.viewDidDisappear();
            EXPECT_EQ(page.isVisible(), visible);
            top->clearLog();

            center.post(QString(c.name));
            const bool reached = visible || !c.onlyWhileVisible;
            EXPECT_EQ(top->log().hooks, reached ? c.hooks : QStringList{}) << c.name.data() << " " << visible;
            EXPECT_EQ(top->log().clearKinds, reached ? c.clearKinds : QList<qint64>{}) << c.name.data() << " " << visible;
        }
    }
}

TEST(JYBaseViewController, ItsTopViewAppearsAndDisappearsWithThePage)
{
    NotificationCenter center;
    RecordingTradePage page(&center);
    RecordingTradeView* top = page.top();
    EXPECT_EQ(page.jyView(), top);

    top->show();
    EXPECT_TRUE(page.isVisible());
    top->hide();
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(top->log().hooks, (QStringList{"didAppear", "didLoad", "didDisappear"}));
}

TEST(JYBaseViewController, NothingIsObservedAfterItsEnd)
{
    NotificationCenter center;
    auto page = std::make_unique<RecordingTradePage>(&center);
    page->view();
    EXPECT_EQ(center.observerCount(QString(N::wtlogin_out)), 1);
    page.reset();

    for (const QLatin1StringView name : {N::AppReloadDataWhenReConnectedOrServerDidInitNotification, N::wt_refresh_data,
                                         N::JYNotification_UserReloadThemes, N::wtlogin_out, N::app_will_close})
        EXPECT_EQ(center.observerCount(QString(name)), 0) << name.data();
}
