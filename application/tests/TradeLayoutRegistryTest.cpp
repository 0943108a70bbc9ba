/*
 * Checks the registry that maps layout names to widget builders. A private registry, reached
 * through tools::loadFormNibName, must build a fresh widget on each lookup and give null for an
 * unknown or empty name. The shared registry must hold exactly the sorted list below, and each of
 * its names must build a widget.
 */
#include "Trade/TradeLayoutRegistry.h"

#include "Trade/tools.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The trade views and windows build their widget trees from layouts registered by name; a
// registration the link dropped, or a name that drifted, would leave an empty view.
namespace {

// Every layout the widget layer registers, sorted.
const QStringList RegisteredTradeLayouts = {
    QStringLiteral("AddQsWindow"),
    QStringLiteral("DropdownWndController"),
    QStringLiteral("JYChiCangView"),
    QStringLiteral("JYMaiMaiView"),
    QStringLiteral("JYModifyPwdWindow"),
    QStringLiteral("JYMoniLoginWindowController"),
    QStringLiteral("JYOtherFromPTWTView"),
    QStringLiteral("JYPTCJSearchView"),
    QStringLiteral("JYPTWTSearchView"),
    QStringLiteral("JYPTZJMXSearchView"),
    QStringLiteral("JYStockAndBankSearchView"),
    QStringLiteral("JYStockAndBankSearchWindow"),
    QStringLiteral("JYStockAndBankTransView"),
    QStringLiteral("JYStockAndBankTransWindow"),
    QStringLiteral("JYUserInfoItemRiskView"),
    QStringLiteral("JYUserInfoItemView"),
    QStringLiteral("JYUserInfoView"),
    QStringLiteral("JYUserMoNiBeginView"),
    QStringLiteral("JYUserShiPanBeginView"),
    QStringLiteral("JYWuDangView"),
    QStringLiteral("JYXinGuShenGou"),
    QStringLiteral("JYXinguBatchBuyView"),
    QStringLiteral("JYXinguPeiHaoQuery"),
    QStringLiteral("JYXinguWeituoQuery"),
    QStringLiteral("JYXinguZhongQianQuery"),
    QStringLiteral("JiaoYiViewController"),
    QStringLiteral("JiaoYiWTLoginWindow"),
    QStringLiteral("MultiAlertWindow"),
    QStringLiteral("MultiAlertWindowLarge"),
    QStringLiteral("PullDownDateVC"),
    QStringLiteral("PullDownListingViewController"),
    QStringLiteral("RiskTestWndController"),
    QStringLiteral("comboitem"),
};

} // namespace

TEST(TradeLayoutRegistry, ARegisteredNameBuildsItsWidgetAndAnUnknownOneNothing)
{
    TradeLayoutRegistry layouts;
    int built = 0;
    // The builder counts its calls and stamps each widget with the count, so the two lookups below
    // show the builder runs again each time rather than one widget being handed back twice.
    layouts.registerLayout(QStringLiteral("JYTestView"), [&built] {
        ++built;
        auto* view = new QWidget;
        view->setObjectName(QStringLiteral("built %1").arg(built));
        return view;
    });

    const std::unique_ptr<QWidget> first(tools::loadFormNibName(QStringLiteral("JYTestView"), &layouts));
    const std::unique_ptr<QWidget> second(tools::loadFormNibName(QStringLiteral("JYTestView"), &layouts));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->objectName(), QStringLiteral("built 1"));
    EXPECT_EQ(second->objectName(), QStringLiteral("built 2")) << "a new tree at every call";
    // Neither an unknown name nor an empty name finds a builder, so both return null.
    EXPECT_EQ(tools::loadFormNibName(QStringLiteral("JYUnknownView"), &layouts), nullptr);
    EXPECT_EQ(tools::loadFormNibName(QString(), &layouts), nullptr);
    // names() reports only what this registry was given, one entry here, and no builder from the
    // shared registry.
    EXPECT_EQ(layouts.names(), QStringList{QStringLiteral("JYTestView")});
}

TEST(TradeLayoutRegistry, EveryTradeLayoutIsRegisteredAndBuildsAView)
{
    const TradeLayoutRegistry& shared = TradeLayoutRegistry::sharedInstance();
    // Compared as whole lists, so order matters too: names() must come out sorted like the list
    // above, and an extra or a dropped registration fails here.
    EXPECT_EQ(shared.names(), RegisteredTradeLayouts);
    for (const QString& name : shared.names()) {
        // Looked up without a registry argument; each registered name must still yield a widget,
        // owned here by unique_ptr.
        const std::unique_ptr<QWidget> view(tools::loadFormNibName(name));
        EXPECT_NE(view, nullptr) << name.toStdString();
    }
}
