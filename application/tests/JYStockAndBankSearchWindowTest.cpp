/*
 * Checks JYStockAndBankSearchWindow, a window whose content view is filled by a history query
 * table. The fixture logs in an account and sets the quote server's time, and queries() picks out
 * what the table sent. A date range picked in the table is stored in the account's view state
 * under the table's view name, and a later showing of the same window and table queries that range
 * again, counted from the server day of that showing. Posting the skin reload notification
 * restyles the window.
 */
#include "Trade/GUI_Layer/WindowController/StockAndBankSearch/JYStockAndBankSearchWindow.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/PullDownDateVC.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TradeAccountFixture.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Window = JYStockAndBankSearchWindow;

// The table's view name, which is also the key under which the account keeps its remembered range.
const QString History = QStringLiteral("JYStockAndBankSearchView");

// A history window on a logged-in account, on a server day of 20 May 2024.
struct HistoryWindow
{
    HistoryWindow()
        : window({.users = &accounts.users,
                  .center = &accounts.center,
                  .alerts = &accounts.alerts,
                  .timers = &accounts.timers,
                  .login = &accounts.quoteLogin})
    {
        // Every query date is counted from this server day unless a test moves it.
        setDay(QDate(2024, 5, 20));
    }

    // The keys from "req_type" on of each query the table sent.
    QList<QStringList> queries() const
    {
        QList<QStringList> sent;
        for (const auto& request : account->sentRequests()) {
            // Before the window has built its table no request can be its, and requests from other
            // senders are dropped.
            if (!window.jyStockAndBankSearchView() || !request.sentBy(*window.jyStockAndBankSearchView()))
                continue;
            QStringList keys;
            bool from = false;
            for (const auto& [key, value] : request.fields) {
                // Once req_type is seen the flag stays set, so that field and every later one are
                // kept and any before it are dropped.
                from = from || key == "req_type";
                if (from)
                    keys << key + "=" + value;
            }
            sent << keys;
        }
        return sent;
    }
    QString rememberedRange() const
    {
        return account->getJYViewStateModel().aTradeQueryTemplate_RangeDate().value(History);
    }
    void setDay(QDate day)
    {
        // 10:00 at UTC+8 is 02:00 UTC on the same date, so the day reads the same in either zone.
        accounts.quoteLogin.setServerTime(QDateTime(day, QTime(10, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
    }
    void close() { accounts.center.post(QString(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification)); }

    // Members are built in order: skin, then the account fixture and its login, then the window,
    // which therefore starts with a logged-in account.
    ScopedTradeSkin skin{1};
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    Window window;
};

} // namespace

// The table's first showing starts at today, as every query table's does; the range picked
// there is what later showings restore.
TEST(JYStockAndBankSearchWindow, EachShowingQueriesTheAccountsRememberedRangeInTheOneWindow)
{
    HistoryWindow h;
    h.window.showWindow();
    const QStringList today = {"req_type=1549"};
    EXPECT_EQ(h.queries(), QList<QStringList>{today});
    TradeQueryTemplate* table = h.window.jyStockAndBankSearchView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->viewName(), History);
    table->pullDownDateVC()->clickToolMenuButton(PullDownDateVC::Month);
    EXPECT_EQ(h.rememberedRange(), "本月");
    // On 20 May a month range runs from the first of the month to the server day: 20240501 to
    // 20240520.
    const QStringList month = {"req_type=1549", "qsrq=20240501", "jzrq=20240520", "dataid=H"};
    EXPECT_EQ(h.queries(), (QList<QStringList>{today, month}));

    QWidget* shown = h.window.jyWindow();
    h.close();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(table->isTradeVisible());
    // The server day moves on before the second showing, so the remembered month now runs from
    // 20240601 to 20240603.
    h.setDay(QDate(2024, 6, 3));
    h.window.showWindow();

    EXPECT_EQ(h.window.jyWindow(), shown) << "the same window again";
    EXPECT_EQ(h.window.jyStockAndBankSearchView(), table);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(table->selectedDateButton()->text(), "本月");
    EXPECT_EQ(h.queries().size(), 3);
    EXPECT_EQ(h.queries().back(), (QStringList{"req_type=1549", "qsrq=20240601", "jzrq=20240603", "dataid=H"}))
        << "the remembered month, as of the day of the showing";
}

TEST(JYStockAndBankSearchWindow, TheHistoryFillsTheContentAndTheWindowTakesTheSkin)
{
    HistoryWindow h;
    // Asking for the window is enough to build it and its table.
    h.window.window();
    const TradeQueryTemplate* table = h.window.jyStockAndBankSearchView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->parentWidget(), h.window.jyContentView());
    EXPECT_EQ(table->geometry(), h.window.jyContentView()->rect());
    EXPECT_EQ(table->queryType(), 1549);

    // The scoped skin switches to skin 2 for the rest of the test; posting the reload notification
    // makes the window read it.
    const ScopedTradeSkin black(2);
    h.accounts.center.post(QString(AppNotification::JYNotification_UserReloadThemes));
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    EXPECT_EQ(h.window.jyWindow()->titleBarColor(), skin.window_Titlebar_BgColor());
    EXPECT_EQ(h.window.jyWindow()->titleColor(), skin.window_Titlebar_TextColor());
    EXPECT_EQ(h.window.jyContentView()->jyBackgroundColor(), skin.window_contentView_BgColor());
}
