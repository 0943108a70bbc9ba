#include "Trade/GUI_Layer/WindowController/YybNotice/NSWtYybNotice.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemeFrame.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/ReadOnlyHtmlView.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/configmanager.h"

#include "FakeHttpServer.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"

#include <QApplication>
#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

// A notice window over a broker level of its own.
struct NoticeFixture
{
    explicit NoticeFixture(const QString& level)
        : home(level)
    {
    }

    std::unique_ptr<NSWtYybNotice> open()
    {
        auto notice = std::make_unique<NSWtYybNotice>(NSWtYybNotice::Collaborators{&center, &config});
        notice->showWindow();
        return notice;
    }
    quint32 stored(const char* key) const { return config.GetConfigValue("system", key, 9u); }

    TradeEngineHome home;
    const configmanager config{{nullptr, nullptr, nullptr, TradeEngineHome::publicModule()}};
    NotificationCenter center;
};

} // namespace

TEST(NSWtYybNotice, TheBoxesAreStoredWhenItClosesAndReadWhenItLoads)
{
    NoticeFixture fixture(QStringLiteral("YybNoticeBoxes"));
    std::unique_ptr<NSWtYybNotice> fresh = fixture.open();
    EXPECT_FALSE(fresh->chkBtn()->isChecked()) << "a fresh configuration";
    EXPECT_FALSE(fresh->chkToday()->isChecked());
    fresh->chkBtn()->setChecked(true);
    fresh->chkToday()->setChecked(true);
    fresh->close();
    EXPECT_EQ(fixture.stored("WT_TipDlg_ShowAgain"), 0u);
    EXPECT_EQ(fixture.stored("WT_TipDlg_ShowToday"), 0u);

    std::unique_ptr<NSWtYybNotice> next = fixture.open();
    EXPECT_TRUE(next->chkBtn()->isChecked());
    EXPECT_TRUE(next->chkToday()->isChecked());
    next->chkBtn()->setChecked(false);
    next->chkToday()->setChecked(false);
    next->close();
    EXPECT_EQ(fixture.stored("WT_TipDlg_ShowAgain"), 1u);
    EXPECT_EQ(fixture.stored("WT_TipDlg_ShowToday"), 1u);
}

TEST(NSWtYybNotice, TheNoticeShowsWithNothingActiveInIt)
{
    NoticeFixture fixture(QStringLiteral("YybNoticeHtml"));
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    const QString base = server.baseAddress();
    NSWtYybNotice notice({&fixture.center, &fixture.config});
    notice.setStrShowTip("<p>今日维护</p><img src=\"" + base + "/a.png\"><script>document.write('ran')</script><a href=\""
                         + base + "/go\">详情</a><link rel=\"stylesheet\" href=\"" + base + "/s.css\">");
    notice.showWindow();
    ReadOnlyHtmlView* view = notice.wkNotice();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->openLinks());
    EXPECT_FALSE(view->openExternalLinks());
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("今日维护")));
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("ran")));

    notice.setStrShowTip(QString());
    notice.showWindow();
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("今日维护"))) << "no text keeps the page";
}

TEST(NSWtYybNotice, TheSkinColoursBarContentAndBoxes)
{
    NoticeFixture fixture(QStringLiteral("YybNoticeSkin"));
    const ScopedTradeSkin whiteSkin(1);
    JYThemesManage& skin = JYThemesManage::shareInstance();
    std::unique_ptr<NSWtYybNotice> notice = fixture.open();
    notice->setStrShowTip(QStringLiteral("各位投资者：</br>&nbsp;&nbsp;&nbsp;&nbsp;本营业部将于周六进行系统升级。"));
    notice->showWindow();
    EXPECT_EQ(notice->jyWindow()->titleBarColor(), skin.window_Titlebar_BgColor());
    EXPECT_EQ(notice->jyWindow()->titleColor(), skin.window_Titlebar_TextColor());
    EXPECT_EQ(notice->jyContentView()->jyBackgroundColor(), skin.window_contentView_BgColor());
    EXPECT_EQ(notice->chkToday()->palette().color(QPalette::WindowText), skin.button_TextColor());
    EXPECT_EQ(notice->jyWindow()->frameView()->titleString(), NSWtYybNotice::Title);
    EXPECT_EQ(notice->window()->size(), QSize(NSWtYybNotice::DefaultWidth, NSWtYybNotice::DefaultHeight));
    EXPECT_EQ(notice->wkNotice()->toPlainText(), QStringLiteral("各位投资者：\n    本营业部将于周六进行系统升级。"))
        << "a line break where a web page makes one";
    if (const QByteArray path = qgetenv("QOVAN_PANEL_SNAPSHOT"); !path.isEmpty())
        notice->window()->grab().save(QString::fromLocal8Bit(path) + QStringLiteral("yybnotice.png"));

    const QColor white = skin.window_Titlebar_BgColor();
    skin.setJyThemes(2);
    ASSERT_NE(skin.window_Titlebar_BgColor(), white);
    fixture.center.post(QString(AppNotification::JYNotification_UserReloadThemes));
    EXPECT_EQ(notice->jyWindow()->titleBarColor(), skin.window_Titlebar_BgColor()) << "a skin change reaches it";
    EXPECT_EQ(notice->chkBtn()->palette().color(QPalette::WindowText), skin.button_TextColor());
}

TEST(NSWtYybNotice, TheAccountsSlotKeepsOneWindowPerAccount)
{
    NSWtYybNotice::registerBranchNotice();
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.newAccount();
    TradeWindowHooks::showBranchNotice(account, QStringLiteral("<b>第一条</b>"));
    auto* window = qobject_cast<NSWtYybNotice*>(account->yybnoticeWin());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_EQ(window->wkNotice()->toPlainText(), QStringLiteral("第一条"));

    TradeWindowHooks::showBranchNotice(account, QStringLiteral("第二条"));
    EXPECT_EQ(account->yybnoticeWin(), window);
    EXPECT_EQ(window->wkNotice()->toPlainText(), QStringLiteral("第二条"));
    TradeWindowHooks::showBranchNotice(nullptr, QStringLiteral("无人"));
    window->close();
}
