/*
 * Tests RightTopViewController through TestTopPanel on fakes. PanelFixture inherits
 * TopPanelServices, which supplies the data service, the notification center and the self-stock
 * store. It builds the panel with a model that subscribes the Snapshot data type. showStock asks
 * for one Shanghai stock's state data and then refreshes the self-stock button, because the button
 * depends on the current stock. The tests cover the button's two faces and its wait for the
 * store's notification, the forum button rule per build and flags, the colored title fields fed by
 * snapshot and push records, and the requester the container removes.
 */
#include "FakeDataService.h"
#include "Fixtures.h"
#include "RecordingSelfStock.h"
#include "TemporaryDocuments.h"
#include "TestTopPanel.h"
#include "TestTopPanelModel.h"
#include "TopPanelServices.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Platform/BundleImage.h"
#include "Platform/NotificationCenter.h"
#include "Public/CustomInfo.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
namespace Ids = QuoteDataTypeIds;
using Rule = RightTopViewController::ForumRule;

namespace {

// The data type the model subscribes and that injectRecords feeds. The requester test finds the
// panel registered under it.
constexpr long Snapshot = 20010;

// The previous close is derived as latest minus change, for example 10.5 - 0.5 = 10.0, so the
// record's price, change and percent agree.
QuoteRecord quote(const QString& key, double latest, double change, double percent)
{
    QuoteRecord record;
    record.set(Ids::StockKey, key);
    record.set(Ids::StockName, u"示例"_s);
    record.set(Ids::PreviousClose, latest - change);
    record.set(Ids::LatestPrice, latest);
    record.set(Ids::ChangePercent, percent);
    record.set(Ids::Change, change);
    return record;
}

// A test top panel on fakes: data service, pool, self stocks and a maker build.
struct PanelFixture : TopPanelServices
{
    explicit PanelFixture(Rule rule = Rule::HiddenByHideTvk, const CustomInfo* info = nullptr)
        : panel(TestTopPanelModel::defaultFacts({Snapshot}), data(), rule, panelServices(info))
    {
        // Called for its effect of building the panel's view, so the buttons and fields exist
        // before any test touches them.
        panel.view();
    }

    void showStock()
    {
        panel.requestForStateData(u"600000"_s, u"USHA"_s);
        panel.changeUpdateSelfStockButtonState();
    }

    TestTopPanel panel;
};

// A missing label or an empty pixmap counts as not showing the image. Otherwise the pixmap is
// compared pixel for pixel with the bundle image.
bool showsImage(const QVButton* button, const QString& name)
{
    const QLabel* image = button->bgImageView();
    return image && !image->pixmap().isNull() && image->pixmap().toImage() == BundleImage::named(name).toImage();
}

} // namespace

TEST(RightTopViewController, SelfStockButtonShowsAddOrDeleteByTheList)
{
    PanelFixture f;
    f.showStock();
    QVButton* button = f.panel.updateSelfStockBtn();
    // Off the list, the button shows only the add image, with no text, and Ctrl+= as its shortcut.
    EXPECT_EQ(f.panel.selfStockButtonImage(), u"addSelfStock.png"_s);
    EXPECT_TRUE(showsImage(button, u"addSelfStock.png"_s));
    EXPECT_EQ(button->text(), QString());
    EXPECT_EQ(button->toolTip(), u"加入自选股"_s);
    EXPECT_EQ(button->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));

    // List entries join market and code, for example USHA with 600000 gives USHA600000.
    f.selfStock.setSelfStocks({u"USHA600000"_s});
    f.panel.changeUpdateSelfStockButtonState();
    EXPECT_EQ(f.panel.selfStockButtonImage(), QString());
    EXPECT_FALSE(showsImage(button, u"addSelfStock.png"_s));
    EXPECT_EQ(button->text(), u"－自选"_s);
    EXPECT_EQ(button->toolTip(), u"从自选股删除"_s);
    EXPECT_EQ(button->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
}

TEST(RightTopViewController, SelfStockClickWaitsForTheStoresNotification)
{
    PanelFixture f;
    f.showStock();
    QVButton* button = f.panel.updateSelfStockBtn();
    // The host forwards the store's notification to the panel.
    QObject host;
    // The panel does not listen for the store's notification itself. host plays the container that
    // forwards it.
    f.center.addObserver(&host, u"selfStockChangeNotification"_s,
                         [&](const Notification&) { f.panel.changeUpdateSelfStockButtonState(); });

    button->click();
    // After a click the button stays disabled until the store's notification arrives and the state
    // is refreshed.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(f.selfStock.calls(), QStringList{u"add USHA600000"_s});

    f.selfStock.setSelfStocks({u"USHA600000"_s});
    f.center.post(u"selfStockChangeNotification"_s);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), u"－自选"_s);

    button->click();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(f.selfStock.calls(), (QStringList{u"add USHA600000"_s, u"delete USHA600000"_s}));
    f.selfStock.setSelfStocks({});
    f.center.post(u"selfStockChangeNotification"_s);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(f.panel.selfStockButtonImage(), u"addSelfStock.png"_s);
}

TEST(RightTopViewController, SelfStockClickBeforeAnyStockAsksNothing)
{
    PanelFixture f;
    // No stock has been requested, so the click has no key to add and the store sees no call.
    f.panel.changeUpdateSelfStockButtonState();
    f.panel.updateSelfStockBtn()->click();
    EXPECT_TRUE(f.selfStock.calls().isEmpty());
}

TEST(RightTopViewController, ForumButtonHiddenByTheMembersRule)
{
    struct Case
    {
        const char* name;
        Rule rule;
        bool broker;
        QVariantMap flags;
        bool hidden;
    };
    // HIDETVK is read from the customisation's flags. The cases also cover the key being absent.
    const QVariantMap hideTrue{{"HIDETVK", true}};
    const QVariantMap hideFalse{{"HIDETVK", false}};
    // Expected rule: a maker build never hides the button. On a broker build, HiddenByHideTvk
    // hides unless HIDETVK is explicitly false, HiddenWhenCustomized hides even when it is false,
    // and NeverHidden never hides.
    const Case cases[] = {
        {"share/index, maker build", Rule::HiddenByHideTvk, false, hideTrue, false},
        {"share/index, broker, HIDETVK true", Rule::HiddenByHideTvk, true, hideTrue, true},
        {"share/index, broker, HIDETVK absent", Rule::HiddenByHideTvk, true, {}, true},
        {"share/index, broker, HIDETVK false", Rule::HiddenByHideTvk, true, hideFalse, false},
        {"sector, maker build", Rule::HiddenWhenCustomized, false, hideTrue, false},
        {"sector, broker, HIDETVK false", Rule::HiddenWhenCustomized, true, hideFalse, true},
        {"fund, broker, HIDETVK true", Rule::NeverHidden, true, hideTrue, false},
        {"fund, broker, HIDETVK absent", Rule::NeverHidden, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDocuments documents;
        QTemporaryDir dir;
        // Each case writes its own customisation into a fresh directory inside a fresh documents
        // folder, so no case sees another's settings.
        const auto info = writtenCustomisation(dir.path(), c.broker, c.flags);
        ASSERT_TRUE(info);
        // The static rule check and the built panel must agree for every case.
        EXPECT_EQ(RightTopViewController::isForumButtonHidden(c.rule, *info), c.hidden);
        PanelFixture f(c.rule, info.get());
        ASSERT_NE(f.panel.torvickBtn(), nullptr);
        EXPECT_EQ(f.panel.torvickBtn()->isHidden(), c.hidden);
    }
    // Rule::None creates no forum button at all.
    PanelFixture withoutForum(Rule::None);
    EXPECT_EQ(withoutForum.panel.torvickBtn(), nullptr);
}

TEST(RightTopViewController, ForumButtonCallsTheHeldBlockWithNoAddress)
{
    PanelFixture f;
    // With no block held, the click must do nothing.
    f.panel.torvickBtn()->click();  // nothing held: nothing happens

    QStringList calls;
    f.panel.setMyOpenURLBlock([&](const QString& url) { calls.append(url.isNull() ? u"null"_s : url); });
    f.panel.setMyOpenURLBlock(nullptr);
    f.panel.torvickBtn()->click();

    // The held block gets a null address, recorded here as "null", and it is called exactly once.
    EXPECT_EQ(calls, QStringList{u"null"_s});
}

TEST(RightTopViewController, TitleFieldsShowTheTitleRule)
{
    PanelFixture f;
    f.showStock();
    f.service.injectRecords(Snapshot, {quote(u"USHA600000"_s, 10.5, 0.5, 5.0)});
    // A rising price gets an arrow after two decimals. The change and percent carry an explicit
    // plus sign, and a positive percent is drawn in red.
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"10.50↑"_s);
    EXPECT_EQ(f.panel.zhangDieTF()->text(), u"+0.50"_s);
    EXPECT_EQ(f.panel.zhangFuTF()->text(), u"+5.00%"_s);
    EXPECT_EQ(f.panel.zhangFuTF()->palette().color(QPalette::WindowText), QColor(233, 51, 51));

    // A push with zero change shows no arrow, keeps the plus sign on +0.00, and uses the neutral
    // dark text color.
    f.service.injectPush(10001, {quote(u"USHA600000"_s, 10.0, 0.0, 0.0)});
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"10.00"_s);
    EXPECT_EQ(f.panel.zhangDieTF()->text(), u"+0.00"_s);
    EXPECT_EQ(f.panel.nowPriceTF()->palette().color(QPalette::WindowText), QColor(30, 50, 65));
}

TEST(RightTopViewController, RequesterIsWhatTheContainerRemoves)
{
    PanelFixture f;
    f.showStock();
    EXPECT_TRUE(f.service.mapTable().value(Snapshot).contains(f.panel.requester()));
    // Once the container removes the requester, snapshots for the stock no longer reach the model.
    f.service.removeObjectFromMapTable(f.panel.requester());
    f.service.injectRecords(Snapshot, {quote(u"USHA600000"_s, 10.5, 0.5, 5.0)});
    EXPECT_EQ(f.panel.testModel().snapshotCount(), 0);
}
