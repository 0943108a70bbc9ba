#include "AGuPageFixture.h"
#include "FundTestLayout.h"
#include "KlineChartFixture.h"
#include "WaitFor.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageInputEvent.h"
#include "GUI_Layer/ViewController/BlockStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/IndexStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/基金/FundPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/指数/IndexPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/板块/BlockPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/港股/GangGuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/美股/MeiGuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/BlockPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/MeiGuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"
#include "Platform/FrameConversion.h"
#include "Platform/SegmentedControl.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace agu_page;
using namespace std::chrono_literals;

namespace {

const QString NotAdjusted = u"  除权"_s;
const QString ForwardAdjusted = u"  前复权"_s;
const QString BackwardAdjusted = u"  后复权"_s;

void choose(QVSubMenuViewController* menu, int row)
{
    menu->subMenuTable()->item(row)->setSelected(true);
}

// A menu item of the container.
using Item = QPointer<QVButton> FamilyMenuOutlets::*;

// The families whose chart modes are the family's: the container, its test layout, its cycle
// store, a stock of it and a stock of another family (whose K-lines show no ex-rights control).
struct AShares
{
    using Container = AGuPageContainerController;
    static auto layout() { return aGuTestLayout(); }
    static constexpr int HolderTop = 360;
    static constexpr auto Cycles = EnvironmentVariablesManager::SingleStock;
    static constexpr bool HasDiagnosis = true;
    static constexpr int TradingShanghaiHour = 10;
    static QString code() { return u"600000"_s; }
    static QString market() { return u"USHA"_s; }
    static QString foreignCode() { return u"510050"_s; }
    static QString foreignMarket() { return u"USHJ"_s; }
    // The rules the families of the single-stock page differ in.
    static constexpr int IntradayId = 311;
    static constexpr bool HasExRights = true;
    static constexpr bool KLineNeedsCodeAndMarket = true;
    static constexpr bool NewsListOnly = false;
};

struct Funds
{
    using Container = FundPageContainerController;
    static auto layout() { return fundTestLayout(); }
    static constexpr int HolderTop = RightCustomViewController::TopHeight;
    static constexpr auto Cycles = EnvironmentVariablesManager::JiJin;
    static constexpr bool HasDiagnosis = false;
    static constexpr int TradingShanghaiHour = 10;
    static QString code() { return u"510050"_s; }
    static QString market() { return u"USHJ"_s; }
    static QString foreignCode() { return u"600000"_s; }
    static QString foreignMarket() { return u"USHA"_s; }
    // The rules the families of the single-stock page differ in.
    static constexpr int IntradayId = 311;
    static constexpr bool HasExRights = true;
    static constexpr bool KLineNeedsCodeAndMarket = true;
    static constexpr bool NewsListOnly = false;
};

// Real panels of the index and sector families on the page's fake data service, timers and
// centre: what they ask for shows among the service's writes.
template <typename Page>
QVTableServices panelServices(Page& page)
{
    return {.dataService = &page.service, .timers = &page.timers, .notifications = &page.center};
}

struct Indices
{
    using Container = IndexPageContainerController;
    static auto layout()
    {
        return familyTestLayout(u"IndexPageContainerController"_s, FamilyPageContainerLayout::Menu::Charts);
    }
    static constexpr int HolderTop = RightCustomViewController::TopHeight;
    static constexpr auto Cycles = EnvironmentVariablesManager::Index;
    static QString code() { return u"1A0001"_s; }
    static QString market() { return u"USHI"_s; }
    static constexpr int IntradayId = 321;
    static constexpr bool HasExRights = false;
    static constexpr bool KLineNeedsCodeAndMarket = true;
    static constexpr bool NewsListOnly = true;
    template <typename Page>
    static void addParts(Container::Parts& parts, Page& page)
    {
        parts.makeConstituents = [&page] {
            return std::make_unique<IndexStockRightBottomViewController>(panelServices(page));
        };
    }
};

struct Sectors
{
    using Container = BlockPageContainerController;
    static auto layout()
    {
        return familyTestLayout(u"BlockPageContainerController"_s, FamilyPageContainerLayout::Menu::ChartsOnly);
    }
    static constexpr int HolderTop = BlockPanKouContainerViewController::TopHeight;
    static constexpr auto Cycles = EnvironmentVariablesManager::Block;
    static QString code() { return u"880471"_s; }
    static QString market() { return u"URFI"_s; }
    static constexpr int IntradayId = 331;
    static constexpr bool HasExRights = false;
    static constexpr bool KLineNeedsCodeAndMarket = false;
    static constexpr bool NewsListOnly = true;
    template <typename Page>
    static void addParts(Container::Parts& parts, Page& page)
    {
        parts.makeBottomPanel = [&page] {
            return std::make_unique<BlockStockRightBottomViewController>(panelServices(page));
        };
    }
};

struct USStocks
{
    using Container = MeiGuPageContainerController;
    static auto layout() { return fundTestLayout(); }
    static constexpr int HolderTop = MeiGuPanKouContainerController::TopHeight;
    static constexpr auto Cycles = EnvironmentVariablesManager::MeiGuSingleStock;
    static constexpr bool HasDiagnosis = false;
    // 10:00 in New York.
    static constexpr int TradingShanghaiHour = 23;
    static QString code() { return u"AAPL"_s; }
    static QString market() { return u"UNQS"_s; }
    static QString foreignCode() { return u"510050"_s; }
    static QString foreignMarket() { return u"USHJ"_s; }
    // The rules the families of the single-stock page differ in.
    static constexpr int IntradayId = 14185;
    static constexpr bool HasExRights = true;
    static constexpr bool KLineNeedsCodeAndMarket = true;
    static constexpr bool NewsListOnly = true;
};

struct HKStocks
{
    using Container = GangGuPageContainerController;
    static auto layout() { return fundTestLayout(); }
    static constexpr int HolderTop = GangGuPanKouContainerViewController::TopHeight;
    static constexpr auto Cycles = EnvironmentVariablesManager::HongKongSingleStock;
    static constexpr bool HasDiagnosis = false;
    static constexpr int TradingShanghaiHour = 10;
    static QString code() { return u"00700"_s; }
    static QString market() { return u"UHKM"_s; }
    static QString foreignCode() { return u"510050"_s; }
    static QString foreignMarket() { return u"USHJ"_s; }
    // The rules the families of the single-stock page differ in.
    static constexpr int IntradayId = 13179;
    static constexpr bool HasExRights = true;
    static constexpr bool KLineNeedsCodeAndMarket = true;
    static constexpr bool NewsListOnly = true;
};

// A family's container, started and shown, no stock yet.
template <typename Family>
struct BarePage : family_page::FamilyPage<typename Family::Container>
{
    using Container = typename Family::Container;

    BarePage()
        : family_page::FamilyPage<Container>(Family::layout(), Family::HolderTop, false, familyParts())
    {
    }

    // The family's own panels, where it has any beyond the shared children.
    typename family_page::FamilyPage<Container>::MoreParts familyParts()
    {
        if constexpr (requires(typename Container::Parts& parts) { Family::addParts(parts, *this); })
            return [this](typename Container::Parts& parts, RecordingPageChildren&) { Family::addParts(parts, *this); };
        else
            return {};
    }

    quint64 cycle() const { return this->cycles.cycle(Family::Cycles); }
    void setCycle(quint64 cycle) { this->cycles.setCycle(Family::Cycles, cycle); }
    // "<code> <market>" of the family's stock, as the doubles log it.
    static QString stock() { return Family::code() + u' ' + Family::market(); }
    static QString klineRequest(quint64 cycle) { return u"kline requestData %1 %2"_s.arg(stock()).arg(cycle); }
    void showOwnStock() { this->show(Family::code(), Family::market()); }
};

// The family's page on its stock in the mode of the menu item, its log cleared.
template <typename Family>
struct ModePage : BarePage<Family>
{
    explicit ModePage(Item item = &FamilyMenuOutlets::fenshiBtn)
    {
        this->showOwnStock();
        press(item);
        this->doubles.log.clear();
        this->spy.clear();
    }

    const FamilyMenuOutlets& menu() const { return this->container->menu(); }
    void press(Item item) const { (menu().*item)->click(); }
    KLineCurveStateControlViewController& kBar() const { return *this->container->kLineStateControlVC(); }
    QString exRightTitle() const { return kBar().getEx_rightTitle(); }
    QVButton* selected() const
    {
        for (QVButton* item : {menu().fenshiBtn.data(), menu().riKBtn.data(), menu().sixtyMinute.data(),
                               menu().thirtyMinute.data(), menu().cycleSelectBtn.data(), menu().geguZiliaoBtn.data(),
                               menu().zhenGuBtn.data()})
            if (item && item->isSelected())
                return item;
        return nullptr;
    }
    QStringList klineCalls() const { return this->doubles.log.filter(u"kline "_s); }
};

// The family's web pages: the company profile, and the diagnosis where the family has one.
template <typename Family>
QList<Item> webModes()
{
    QList<Item> modes{&FamilyMenuOutlets::geguZiliaoBtn};
    if (Family::HasDiagnosis)
        modes.append(&FamilyMenuOutlets::zhenGuBtn);
    return modes;
}

struct FamilyName
{
    template <typename Family>
    static std::string GetName(int)
    {
        if (std::is_same_v<Family, USStocks>)
            return "USStocks";
        if (std::is_same_v<Family, HKStocks>)
            return "HKStocks";
        if (std::is_same_v<Family, Indices>)
            return "Indices";
        if (std::is_same_v<Family, Sectors>)
            return "Sectors";
        return std::is_same_v<Family, AShares> ? "AShares" : "Funds";
    }
};

template <typename Family>
class FamilyPageContainerModes : public ::testing::Test
{
};

using Families = ::testing::Types<AShares, Funds, USStocks, HKStocks>;
TYPED_TEST_SUITE(FamilyPageContainerModes, Families, FamilyName);

// The rules in which the families of the single-stock page differ.
template <typename Family>
class FamilyPageContainerTraits : public ::testing::Test
{
};

using TraitFamilies = ::testing::Types<AShares, Funds, USStocks, HKStocks, Indices, Sectors>;
TYPED_TEST_SUITE(FamilyPageContainerTraits, TraitFamilies, FamilyName);

} // namespace

// ---- Page update

TYPED_TEST(FamilyPageContainerModes, RefreshingAllModulesClearsTheRefreshFlagAndUpdatesThePage)
{
    BarePage<TypeParam> p;
    p.container->setParams(QVariantMap{{u"StockCode"_s, TypeParam::code()}, {u"Market"_s, TypeParam::market()}});
    p.container->setShouldRefresh(true);
    p.container->refreshAllModules();
    EXPECT_FALSE(p.container->shouldRefresh());
    EXPECT_TRUE(p.doubles.log.contains(u"fenshi requestData "_s + p.stock()));
    EXPECT_TRUE(p.doubles.log.contains(u"top requestForStateData "_s + p.stock()));
}

TYPED_TEST(FamilyPageContainerModes, TheCapitalPieFollowsTheStockOnlyWhileItIsSelected)
{
    // The US and HK tick lists have no capital flow.
    constexpr bool hasCapitalFlow = !std::is_same_v<TypeParam, USStocks> && !std::is_same_v<TypeParam, HKStocks>;
    for (const bool selected : {false, true}) {
        BarePage<TypeParam> p;
        p.doubles.ticks->capitalBtn()->setIsSelected(selected);
        p.showOwnStock();
        const qsizetype order = p.doubles.log.indexOf(u"ticks order"_s);
        ASSERT_GE(order, 0);
        const bool shown = selected && hasCapitalFlow;
        EXPECT_EQ(p.doubles.log.value(order + 1) == u"ticks capitalBtnClicked"_s, shown) << selected;
        EXPECT_EQ(p.doubles.log.count(u"ticks capitalBtnClicked"_s), shown ? 1 : 0);
    }
}

TYPED_TEST(FamilyPageContainerModes, TitleDataOfAnotherStockIsNotKept)
{
    BarePage<TypeParam> p;
    p.showOwnStock();
    const QVariantList prices{10.5, 1.2, 0.12, 10.4};
    p.container->updateFenShiKLineTitle(
        {QString(AppNotification::fkTitleViewDataShouldUpdateNotification),
         QVariantList{QVariantList{u"平安银行"_s, u"000001"_s, u"SingleStock"_s}, prices}});
    EXPECT_TRUE(p.container->titleDataArray().isEmpty());
    EXPECT_TRUE(p.doubles.kline->titleDataArray.isEmpty());
    EXPECT_TRUE(p.doubles.header->identity.isEmpty());

    const QVariantList identity{u"浦发银行"_s, TypeParam::code(), u"SingleStock"_s};
    p.container->updateFenShiKLineTitle(
        {QString(AppNotification::fkTitleViewDataShouldUpdateNotification), QVariantList{identity, prices}});
    EXPECT_EQ(p.container->titleDataArray(), identity);
    EXPECT_EQ(p.doubles.kline->titleDataArray, identity);
    EXPECT_EQ(p.doubles.header->identity, identity);
    EXPECT_EQ(p.doubles.header->prices, prices);
    EXPECT_EQ(p.doubles.header->market, TypeParam::market());
}

// ---- Cycles

TYPED_TEST(FamilyPageContainerModes, EveryCycleRowGivesItsCycleTitleSelectionStoreAndRequest)
{
    const std::tuple<int, quint64, const char*> rows[] = {{0, 15, "1分钟"}, {1, 16, "5分钟"}, {2, 17, "15分钟"},
                                                          {3, 11, "周K"},  {4, 12, "月K"},  {5, 13, "季K"},
                                                          {6, 14, "年K"}};
    for (const auto& [row, cycle, title] : rows) {
        ModePage<TypeParam> p;
        p.menu().subMenuBtn->click();
        GeguSubMenuViewController* menu = p.container->subMenuPopOverVC();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->subMenudelegate(), p.container.get());
        EXPECT_TRUE(menu->hasCheckMark(3)) << "the cycle button's title, week, is marked";
        const QPointer<GeguSubMenuViewController> gone(menu);

        choose(menu, row);

        QVButton* button = p.menu().cycleSelectBtn;
        EXPECT_EQ(button->property("tag").toULongLong(), cycle) << row;
        EXPECT_EQ(button->text(), QString::fromUtf8(title)) << row;
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::white));
        EXPECT_EQ(p.selected(), button) << row;
        EXPECT_EQ(p.cycle(), cycle) << row;
        EXPECT_EQ(p.klineCalls().filter(u"requestData"_s), QStringList{p.klineRequest(cycle)});
        EXPECT_EQ(p.container->subMenuPopOverVC(), nullptr) << "closed and dropped";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull()) << row;
    }
}

TYPED_TEST(FamilyPageContainerModes, EachCycleMenuIsNewAndMarksTheCurrentTitleAndAClickElsewhereDropsIt)
{
    ModePage<TypeParam> p;
    p.menu().subMenuBtn->click();
    choose(p.container->subMenuPopOverVC(), 0);
    p.menu().subMenuBtn->click();
    GeguSubMenuViewController* second = p.container->subMenuPopOverVC();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->hasCheckMark(0)) << "1分钟 is on the button now";

    second->view()->window()->hide();
    EXPECT_EQ(p.container->subMenuPopOverVC(), nullptr) << "closing without a row drops the menu too";
    EXPECT_EQ(p.menu().cycleSelectBtn->text(), u"1分钟"_s);
}

TYPED_TEST(FamilyPageContainerModes, ACycleRowOutsideTheMenuOnlyClosesIt)
{
    for (const qint64 row : {qint64(7), qint64(-1)}) {
        ModePage<TypeParam> p(&FamilyMenuOutlets::sixtyMinute);
        p.menu().subMenuBtn->click();
        QWidget* popup = p.container->subMenuPopOverVC()->view()->window();
        ASSERT_TRUE(popup->isVisible());
        p.container->callBackWhenItemSelected(row);
        EXPECT_FALSE(popup->isVisible()) << row;
        EXPECT_EQ(p.container->subMenuPopOverVC(), nullptr) << row;
        EXPECT_EQ(p.selected(), p.menu().sixtyMinute.data()) << row;
        EXPECT_EQ(p.cycle(), 19u) << row;
        EXPECT_EQ(p.menu().cycleSelectBtn->text(), u"周K"_s) << row;
        EXPECT_TRUE(p.doubles.log.isEmpty()) << row;
    }
}

TYPED_TEST(FamilyPageContainerModes, F8StepsThroughTheCyclesInOrder)
{
    struct Case
    {
        quint64 stored;
        quint64 next;
        const char* cycleTitle;
    };
    const Case cases[] = {{19, 5, "周K"}, {5, 11, "周K"}, {14, 15, "1分钟"}, {6, 11, "周K"}, {17, 18, "15分钟"}};
    for (const Case& c : cases) {
        ModePage<TypeParam> p;
        p.setCycle(c.stored);
        if (c.stored >= 11 && c.stored <= 17) {
            p.menu().cycleSelectBtn->setProperty("tag", c.stored);
            p.container->changeCycleForSelf(p.menu().cycleSelectBtn);
            p.doubles.log.clear();
        }
        p.container->switchKLineCycle();
        EXPECT_EQ(p.cycle(), c.next) << c.stored;
        EXPECT_EQ(p.container->buttonOfCycle(c.next), p.selected()) << c.stored;
        EXPECT_EQ(p.klineCalls().filter(u"requestData"_s), QStringList{p.klineRequest(c.next)});
        EXPECT_EQ(p.menu().cycleSelectBtn->text(), QString::fromUtf8(c.cycleTitle)) << c.stored;
    }
    ModePage<TypeParam> day;
    day.setCycle(19);
    day.container->switchKLineCycle();
    EXPECT_EQ(day.selected(), day.menu().riKBtn.data());
}

TYPED_TEST(FamilyPageContainerModes, F8DoesNothingWhileTheCycleMenuIsOpen)
{
    ModePage<TypeParam> p;
    p.menu().subMenuBtn->click();
    p.container->switchKLineCycle();
    EXPECT_EQ(p.cycle(), 5u);
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data());
    EXPECT_TRUE(p.klineCalls().isEmpty());
}

TYPED_TEST(FamilyPageContainerModes, QuickKeysChooseTheirCyclesAndOthersDoNothing)
{
    const std::tuple<const char*, quint64, const char*> keys[] = {
        {"36", 5, nullptr}, {"30", 14, "年K"}, {"34", 18, nullptr}, {"35", 19, nullptr}, {"31", 15, "1分钟"}};
    for (const auto& [key, cycle, title] : keys) {
        ModePage<TypeParam> p;
        p.container->quickKeyFromSuper(QString::fromLatin1(key));
        EXPECT_EQ(p.cycle(), cycle) << key;
        EXPECT_EQ(p.selected(), p.container->buttonOfCycle(cycle)) << key;
        if (title) {
            EXPECT_EQ(p.menu().cycleSelectBtn->text(), QString::fromUtf8(title)) << key;
        }
    }
    ModePage<TypeParam> day;
    day.container->quickKeyFromSuper(u"36"_s);
    EXPECT_EQ(day.selected(), day.menu().riKBtn.data());
    for (const QString& ignored : {u"3"_s, u""_s, QString(), u"40"_s, u"360"_s}) {
        ModePage<TypeParam> p;
        p.container->quickKeyFromSuper(ignored);
        EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data()) << ignored.toStdString();
        EXPECT_TRUE(p.doubles.log.isEmpty()) << ignored.toStdString();
    }
}

TYPED_TEST(FamilyPageContainerModes, F5GoesBetweenIntradayAndTheStoredCyclesKLine)
{
    ModePage<TypeParam> p;
    p.setCycle(19);
    p.container->switchFenShiKLine();
    EXPECT_EQ(p.selected(), p.menu().sixtyMinute.data());
    p.container->switchFenShiKLine();
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data());

    p.setCycle(16);
    p.doubles.log.clear();
    p.container->switchFenShiKLine();
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data()) << "no button carries 5 minutes: nothing happens";
    EXPECT_TRUE(p.doubles.log.isEmpty());
    EXPECT_EQ(p.cycle(), 16u);

    const PageContainerPaneFrames start = p.frames();
    p.press(&FamilyMenuOutlets::geguZiliaoBtn);
    p.runMainQueue();
    p.container->switchFenShiKLine();
    p.runMainQueue();
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data()) << "from the company profile back to intraday";
    EXPECT_EQ(p.frames(), start) << "the right column and the news panel come back";
    EXPECT_FALSE(p.outlets().showAndHideRightBtn->isHidden());
}

// ---- Mode table

TYPED_TEST(FamilyPageContainerModes, EachModeChangeCancelsThePushesOfTheChartItLeaves)
{
    ModePage<TypeParam> p;
    int windows = 0;
    struct WindowCounter : QObject
    {
        int* shown;
        explicit WindowCounter(int* count) : shown(count) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && static_cast<QWidget*>(watched)->isWindow())
                ++*shown;
            return false;
        }
    } counter(&windows);
    p.doubles.kline->installEventFilter(&counter);
    p.press(&FamilyMenuOutlets::riKBtn);
    EXPECT_EQ(windows, 0) << "the K-line never shows as a window of its own";
    EXPECT_EQ(without(p.doubles.log, u"header "_s),
              QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s, p.klineRequest(5),
                           u"kline order"_s}));
    EXPECT_EQ(p.doubles.log.count(u"header showStockAndName"_s), 1);
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 0) << "day K keeps the history window";
    EXPECT_TRUE(p.doubles.fenshi->isHidden());
    EXPECT_FALSE(p.doubles.kline->isHidden());
    EXPECT_EQ(p.doubles.kline->parentWidget(), p.outlets().viewForFK.data());
    EXPECT_TRUE(p.outlets().viewForFKTitle->isHidden());
    EXPECT_EQ(p.kBar().view()->parentWidget(), p.outlets().fenShiKLineStateControlView.data());

    p.doubles.log.clear();
    p.press(&FamilyMenuOutlets::sixtyMinute);
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1) << "another cycle closes it";

    p.doubles.log.clear();
    p.press(&FamilyMenuOutlets::fenshiBtn);
    EXPECT_EQ(p.doubles.log.mid(0, 2), QStringList({u"kline deleteOrder"_s, u"kline remove"_s}));
    EXPECT_TRUE(p.doubles.log.contains(u"fenshi requestData "_s + p.stock()));
    EXPECT_FALSE(p.doubles.fenshi->isHidden());
    EXPECT_TRUE(p.doubles.kline->isHidden());
}

TYPED_TEST(FamilyPageContainerModes, AChartModeAfterAWebPageRestoresThePanes)
{
    for (Item chart : {&FamilyMenuOutlets::fenshiBtn, &FamilyMenuOutlets::thirtyMinute}) {
        ModePage<TypeParam> p;
        const PageContainerPaneFrames start = p.frames();
        p.press(&FamilyMenuOutlets::geguZiliaoBtn);
        p.runMainQueue();
        EXPECT_NE(p.frames(), start);
        p.press(chart);
        PageContainerPaneFrames back = p.frames();
        if (chart == &FamilyMenuOutlets::thirtyMinute) {
            // The K-line has no title strip: only the strip and the chart slot differ.
            back.titleStrip = start.titleStrip;
            back.chartSlot = start.chartSlot;
            back.titleStripHidden = start.titleStripHidden;
        }
        EXPECT_EQ(back, start);
        EXPECT_FALSE(p.outlets().showAndHideRightBtn->isHidden());
        EXPECT_TRUE(p.outlets().viewForWebView->isHidden()) << "its holder no longer covers the charts";
    }
}

// ---- Ex-rights

TYPED_TEST(FamilyPageContainerModes, TheExRightsToggleKeepsBackwardAndTogglesForwardAndNotAdjusted)
{
    const std::tuple<QString, QString, QString> cases[] = {{BackwardAdjusted, BackwardAdjusted, u"fuquan=B"_s},
                                                           {ForwardAdjusted, NotAdjusted, u""_s},
                                                           {NotAdjusted, ForwardAdjusted, u"fuquan=Q"_s}};
    for (const auto& [before, after, fragment] : cases) {
        ModePage<TypeParam> p(&FamilyMenuOutlets::riKBtn);
        p.kBar().updateEx_rightTitle(before);
        p.kBar().ex_rightControlBlock()(0);
        EXPECT_EQ(p.exRightTitle(), after) << before.toStdString();
        EXPECT_EQ(p.doubles.kline->exRightState, fragment);
        EXPECT_EQ(p.doubles.log, QStringList({u"kline requestExRight %1 5 [%2]"_s.arg(p.stock(), fragment), u"kline order"_s}));
        UserDefaults reread(p.dir.filePath(u"defaults.ini"_s));
        EXPECT_TRUE(reread.contains(u"ExRightType"_s));
        EXPECT_EQ(reread.stringForKey(u"ExRightType"_s), fragment) << before.toStdString();
    }
}

TYPED_TEST(FamilyPageContainerModes, TheShortcutsToggleInAKLineModeOnly)
{
    ModePage<TypeParam> p(&FamilyMenuOutlets::riKBtn);
    p.kBar().updateEx_rightTitle(NotAdjusted);
    p.container->shortcutKeyToHouFuQuan();
    EXPECT_EQ(p.exRightTitle(), BackwardAdjusted);
    EXPECT_EQ(p.doubles.kline->exRightState, u"fuquan=B"_s);
    p.container->shortcutKeyToHouFuQuan();
    EXPECT_EQ(p.exRightTitle(), NotAdjusted);
    EXPECT_EQ(p.doubles.kline->exRightState, u""_s);
    p.container->shortcutKeyToQianFuQuan();
    EXPECT_EQ(p.exRightTitle(), ForwardAdjusted);
    p.container->shortcutKeyToHouFuQuan();
    EXPECT_EQ(p.exRightTitle(), BackwardAdjusted) << "from forward the backward shortcut goes to backward";
    EXPECT_EQ(p.doubles.log.count(u"kline order"_s), 4);

    for (Item mode : QList<Item>{&FamilyMenuOutlets::fenshiBtn} + webModes<TypeParam>()) {
        ModePage<TypeParam> other(mode);
        other.container->shortcutKeyToQianFuQuan();
        other.container->shortcutKeyToHouFuQuan();
        EXPECT_EQ(other.exRightTitle(), NotAdjusted);
        EXPECT_TRUE(other.doubles.log.isEmpty());
        EXPECT_FALSE(UserDefaults(other.dir.filePath(u"defaults.ini"_s)).contains(u"ExRightType"_s));
    }
}

TYPED_TEST(FamilyPageContainerModes, TheExRightsMenuRowsSetStateAndTitleAndMarkTheCurrentOne)
{
    ModePage<TypeParam> p(&FamilyMenuOutlets::riKBtn);
    const std::tuple<int, QString, QString> rows[] = {
        {1, u"fuquan=Q"_s, ForwardAdjusted}, {2, u"fuquan=B"_s, BackwardAdjusted}, {0, u""_s, NotAdjusted}};
    for (const auto& [row, fragment, title] : rows) {
        p.kBar().ex_rightControlBlock()(1);
        ExRightSubMenuViewController* menu = p.container->exRightSubMenuVC();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->switchDelegate(), p.container.get());
        choose(menu, row);
        EXPECT_EQ(p.doubles.kline->exRightState, fragment) << row;
        EXPECT_EQ(p.exRightTitle(), title) << row;
        EXPECT_EQ(p.container->exRightSubMenuVC(), nullptr) << row;
        p.kBar().ex_rightControlBlock()(1);
        EXPECT_TRUE(p.container->exRightSubMenuVC()->hasCheckMark(row)) << row;
        p.container->exRightSubMenuVC()->view()->window()->hide();
    }
}

TYPED_TEST(FamilyPageContainerModes, AnExRightsRowOutsideTheMenuOnlyClosesIt)
{
    for (const qint64 row : {qint64(3), qint64(-1)}) {
        ModePage<TypeParam> p(&FamilyMenuOutlets::riKBtn);
        p.kBar().ex_rightControlBlock()(1);
        QWidget* popup = p.container->exRightSubMenuVC()->view()->window();
        ASSERT_TRUE(popup->isVisible());
        p.container->exRightSubMenuItemSelected(row);
        EXPECT_FALSE(popup->isVisible()) << row;
        EXPECT_EQ(p.exRightTitle(), NotAdjusted);
        EXPECT_TRUE(p.doubles.log.isEmpty()) << row;
        EXPECT_FALSE(UserDefaults(p.dir.filePath(u"defaults.ini"_s)).contains(u"ExRightType"_s));
    }
}

TYPED_TEST(FamilyPageContainerModes, TheExRightsControlShowsForTheFamilysKLinesOnly)
{
    ModePage<TypeParam> p(&FamilyMenuOutlets::riKBtn);
    SegmentedControl* control = p.kBar().ex_rightSegment();
    EXPECT_FALSE(control->isHidden());
    for (const auto& [code, market] : {std::pair(u"00700"_s, u"UHKM"_s),
                                       std::pair(TypeParam::foreignCode(), TypeParam::foreignMarket())}) {
        if (market == TypeParam::market())
            continue;
        p.show(code, market);
        EXPECT_TRUE(control->isHidden()) << market.toStdString();
        p.press(&FamilyMenuOutlets::thirtyMinute);
        EXPECT_TRUE(control->isHidden()) << "another K-line of it shows none";
        p.showOwnStock();
        EXPECT_FALSE(control->isHidden());
    }

    p.show(TypeParam::foreignCode(), TypeParam::foreignMarket());
    p.press(&FamilyMenuOutlets::fenshiBtn);
    p.showOwnStock();
    EXPECT_TRUE(control->isHidden()) << "the intraday mode leaves it";
    p.press(&FamilyMenuOutlets::riKBtn);
    EXPECT_FALSE(control->isHidden()) << "the family's K-line shows it";
}

// ---- Keys

TYPED_TEST(FamilyPageContainerModes, EscRemovesTheVisibleChartsCrosshair)
{
    for (Item mode : {&FamilyMenuOutlets::fenshiBtn, &FamilyMenuOutlets::riKBtn}) {
        ModePage<TypeParam> p(mode);
        const QString chart = mode == &FamilyMenuOutlets::fenshiBtn ? u"fenshi"_s : u"kline"_s;
        EXPECT_FALSE(p.container->ESCKeyDown());
        p.doubles.fenshi->crossShown = true;
        p.doubles.kline->crossShown = true;
        EXPECT_TRUE(p.container->ESCKeyDown());
        EXPECT_FALSE(p.container->ESCKeyDown()) << "gone";
        EXPECT_EQ(p.doubles.log, QStringList(3, chart + u" escToCancelCross"_s));
    }
    ModePage<TypeParam> web(&FamilyMenuOutlets::geguZiliaoBtn);
    web.doubles.fenshi->crossShown = true;
    EXPECT_FALSE(web.container->ESCKeyDown()) << "no chart shows";
}

TYPED_TEST(FamilyPageContainerModes, ReturnReachesTheKLineInDayKOnly)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    const std::tuple<Item, bool> modes[] = {{&FamilyMenuOutlets::riKBtn, true},
                                                                      {&FamilyMenuOutlets::sixtyMinute, false},
                                                                      {&FamilyMenuOutlets::fenshiBtn, false},
                                                                      {&FamilyMenuOutlets::geguZiliaoBtn, false}};
    for (const auto& [mode, reaches] : modes) {
        ModePage<TypeParam> p(mode);
        EXPECT_EQ(p.container->keyDownInMainWindow(&enter), reaches);
        EXPECT_EQ(p.doubles.log.contains(u"kline keyDownInGeGuController"_s), reaches);
        p.doubles.kline->takesKeys = false;
        EXPECT_FALSE(p.container->keyDownInMainWindow(&enter)) << "the chart's answer";
    }
}

TYPED_TEST(FamilyPageContainerModes, TheArrowsActByMode)
{
    const std::tuple<Item, QStringList> modes[] = {
        {&FamilyMenuOutlets::fenshiBtn, {u"fenshi swipeCrossToLeft"_s, u"fenshi swipeCrossToRight"_s}},
        {&FamilyMenuOutlets::cycleSelectBtn,
         {u"kline zoomInKLine"_s, u"kline zoomOutKLine"_s, u"kline swipeCrossToLeft"_s, u"kline swipeCrossToRight"_s}},
        {&FamilyMenuOutlets::geguZiliaoBtn, {}}};
    for (const auto& [mode, calls] : modes) {
        ModePage<TypeParam> p(mode);
        p.container->upArrowKeyDown();
        p.container->downArrowKeyDown();
        p.container->leftArrowKeyDown();
        p.container->rightArrowKeyDown();
        EXPECT_EQ(p.doubles.log, calls);
    }
}

// The page's keys go to the main window only while no view takes them: a click on the bar keeps
// the keyboard focus where it was, so that the arrows and Space still reach the chart.
TYPED_TEST(FamilyPageContainerModes, ClicksOnTheBarLeaveTheKeyboardFocusWhereItWas)
{
    ModePage<TypeParam> p;
    QWidget* window = p.container->view()->window();
    auto* elsewhere = new QLineEdit(p.container->view());
    elsewhere->show();
    window->activateWindow();
    elsewhere->setFocus();
    ASSERT_EQ(window->focusWidget(), elsewhere);
    const FamilyMenuOutlets& m = p.menu();
    const FamilyPageOutlets& o = p.outlets();
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             m.riKBtn, m.sixtyMinute, m.thirtyMinute, m.cycleSelectBtn, m.geguZiliaoBtn, m.zhenGuBtn, m.fenshiBtn,
             o.showAndHideLeftBtn, o.showAndHideRightBtn, p.bar().ziXunControlBtn(), m.subMenuBtn}) {
        if (!button)
            continue;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(window->focusWidget(), elsewhere) << button->text().toStdString();
    }
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data()) << "the clicks took effect";
    EXPECT_NE(p.container->subMenuPopOverVC(), nullptr);
}

TYPED_TEST(FamilyPageContainerModes, NoKeyOrGestureActsBeforeTheKLineExists)
{
    BarePage<TypeParam> p;
    typename TypeParam::Container::Parts parts = p.parts();
    parts.children.makeKLineChart = nullptr;
    typename TypeParam::Container container(std::move(parts), nullptr, &p.center);
    container.view()->show();
    p.doubles.log.clear();
    container.leftArrowKeyDown();
    container.rightArrowKeyDown();
    container.upArrowKeyDown();
    container.downArrowKeyDown();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(container.keyDownInMainWindow(&space));
    container.menu().riKBtn->click();
    container.upArrowKeyDown();
    PageInputEvent pinch;
    pinch.kind = PageInputEvent::Kind::Magnify;
    pinch.magnification = 0.5;
    pinch.timestamp = 10;
    container.passMagnifyToGeGuWithEvent(pinch);
    EXPECT_TRUE(p.doubles.log.filter(u"swipe"_s).isEmpty()) << p.doubles.log.join(u'\n').toStdString();
    EXPECT_EQ(container.currentTime(), 0);
}

// ---- Gestures

namespace {

template <typename Page>
PageInputEvent overKLine(const Page& p, PageInputEvent::Kind kind, double at)
{
    PageInputEvent event;
    event.kind = kind;
    event.timestamp = at;
    event.globalPosition = p.doubles.kline->mapToGlobal(QPointF(50, 50));
    return event;
}

template <typename Page>
PageInputEvent pinch(const Page& p, double magnification, double at)
{
    PageInputEvent event = overKLine(p, PageInputEvent::Kind::Magnify, at);
    event.magnification = magnification;
    return event;
}

template <typename Page>
PageInputEvent scroll(const Page& p, double precise, double coarse, double at)
{
    PageInputEvent event = overKLine(p, PageInputEvent::Kind::Scroll, at);
    event.scrollingDeltaX = precise;
    event.deltaX = coarse;
    return event;
}

} // namespace

TYPED_TEST(FamilyPageContainerModes, PinchesZoomNoSoonerThanTheirIntervalAndFromASmallestSize)
{
    ModePage<TypeParam> p(&FamilyMenuOutlets::riKBtn);
    p.container->passMagnifyToGeGuWithEvent(pinch(p, 0.3, 10.0));
    EXPECT_EQ(p.container->currentTime(), 10.0);
    p.container->passMagnifyToGeGuWithEvent(pinch(p, 0.3, 10.05));
    p.container->passMagnifyToGeGuWithEvent(pinch(p, 0.005, 10.2));
    EXPECT_EQ(p.container->currentTime(), 10.0) << "ignored pinches leave the time";
    p.container->passMagnifyToGeGuWithEvent(pinch(p, 0.02, 10.1));
    p.container->passMagnifyToGeGuWithEvent(pinch(p, -0.02, 10.3));
    EXPECT_EQ(p.doubles.log,
              QStringList({u"kline zoomInKLine"_s, u"kline zoomInKLine"_s, u"kline zoomOutKLine"_s}));
    EXPECT_EQ(p.container->currentTime(), 10.3);
}

TYPED_TEST(FamilyPageContainerModes, HorizontalScrollsPageTheKLineByThePreciseDelta)
{
    ModePage<TypeParam> p(&FamilyMenuOutlets::riKBtn);
    p.container->passScrollingToGeGuWithEvent(scroll(p, 12.0, 1, 3.0));
    p.container->passScrollingToGeGuWithEvent(scroll(p, -4.9, -1, 3.01));
    EXPECT_EQ(p.container->currentTime(), 3.01) << "no interval applies, and 0 steps still count";
    p.container->passScrollingToGeGuWithEvent(scroll(p, -26.0, -2, 3.02));
    p.container->passScrollingToGeGuWithEvent(scroll(p, 30.0, 0, 3.5));
    EXPECT_EQ(p.doubles.log, QStringList({u"kline moveKLineWithSteps -2"_s, u"kline moveKLineWithSteps 0"_s,
                                          u"kline moveKLineWithSteps 5"_s}));
    EXPECT_EQ(p.container->currentTime(), 3.02) << "a zero coarse delta does nothing";
}

TYPED_TEST(FamilyPageContainerModes, GesturesOutsideTheKLineOrOutsideAKLineModeAreIgnored)
{
    ModePage<TypeParam> kline(&FamilyMenuOutlets::riKBtn);
    PageInputEvent outside = pinch(kline, 0.5, 10);
    outside.globalPosition = kline.doubles.kline->mapToGlobal(QPointF(-10, 50));
    kline.container->passMagnifyToGeGuWithEvent(outside);
    PageInputEvent away = scroll(kline, 20, 1, 11);
    away.globalPosition = outside.globalPosition;
    kline.container->passScrollingToGeGuWithEvent(away);
    EXPECT_TRUE(kline.doubles.log.isEmpty());

    ModePage<TypeParam> intraday;
    intraday.container->passMagnifyToGeGuWithEvent(pinch(intraday, 0.5, 10));
    intraday.container->passScrollingToGeGuWithEvent(scroll(intraday, 20, 1, 11));
    EXPECT_TRUE(intraday.doubles.log.isEmpty());
    EXPECT_EQ(intraday.container->currentTime(), 0);
}

// ---- Web pages

TYPED_TEST(FamilyPageContainerModes, F10LoadsTheCompanyProfileInPlaceOfTheCharts)
{
    ModePage<TypeParam> p;
    p.show(u"60 00&1"_s, TypeParam::market());
    p.doubles.log.clear();
    p.spy.clear();
    p.container->geguClick(p.container->companyProfileButton());

    ASSERT_NE(p.doubles.webView, nullptr);
    EXPECT_EQ(p.doubles.webView->loaded, QList<QUrl>{QUrl(p.http.baseAddress() + u"/f10/60%2000%261"_s)});
    EXPECT_EQ(p.selected(), p.menu().geguZiliaoBtn.data());
    EXPECT_EQ(p.doubles.log.mid(0, 4), QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s,
                                                     u"kline deleteOrder"_s, u"kline remove"_s}));
    EXPECT_TRUE(p.doubles.log.filter(u"requestData"_s).isEmpty());
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1);
    EXPECT_TRUE(p.doubles.fenshi->isHidden() && p.doubles.kline->isHidden() && p.doubles.header->headerView()->isHidden());
    EXPECT_TRUE(p.doubles.webView->isVisible());
    EXPECT_EQ(FrameConversion::frame(p.outlets().viewForWebView), QRectF(QPointF(0, 0), p.frames().chartArea.size()));
    EXPECT_TRUE(p.outlets().showAndHideRightBtn->isHidden());
    EXPECT_EQ(p.frames().chartArea, QRectF(0, 0, 1000, 670)) << "the panes move as the pane model says";

    p.show(u"600036"_s, TypeParam::market());
    EXPECT_EQ(p.doubles.webView->loaded.constLast(), QUrl(p.http.baseAddress() + u"/f10/600036"_s))
        << "a page update loads the new stock's page";
    EXPECT_TRUE(p.doubles.log.filter(u"requestData"_s).isEmpty()) << "no chart is asked for";
}

TYPED_TEST(FamilyPageContainerModes, TheCompanyProfileTipShowsOncePerUserForFiveSeconds)
{
    ModePage<TypeParam> p;
    p.press(&FamilyMenuOutlets::geguZiliaoBtn);
    QVHUDTipsWindowController* tips = p.container->hudTipsWC();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->window()->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(tips->window()->geometry().center(), screen.center());
    EXPECT_EQ(UserDefaults(p.dir.filePath(u"defaults.ini"_s)).integerForKey(u"F10SkinChangeTipsFlag"_s), 1);
    p.timers.advance(4999ms);
    EXPECT_TRUE(tips->window()->isVisible());
    p.timers.advance(1ms);
    EXPECT_FALSE(tips->window()->isVisible());

    p.press(&FamilyMenuOutlets::fenshiBtn);
    p.press(&FamilyMenuOutlets::geguZiliaoBtn);
    EXPECT_FALSE(tips->window()->isVisible()) << "a second visit shows none";
    EXPECT_EQ(p.timers.activeTimerCount(), 0);
}

// The pending close holds the container weakly: one gone within the 5 s is not touched.
TYPED_TEST(FamilyPageContainerModes, TheTipsCloseLeavesAContainerGoneWithinFiveSecondsAlone)
{
    ModePage<TypeParam> p;
    p.press(&FamilyMenuOutlets::geguZiliaoBtn);
    ASSERT_NE(p.container->hudTipsWC(), nullptr);
    const QPointer<QWidget> tip(p.container->hudTipsWC()->window());
    ASSERT_TRUE(tip && tip->isVisible());
    EXPECT_EQ(p.timers.activeTimerCount(), 1);
    p.timers.advance(2s);
    p.container.reset();
    EXPECT_TRUE(tip.isNull()) << "the tip goes with its container";
    p.timers.advance(3s);
    EXPECT_EQ(p.timers.activeTimerCount(), 0);
}

TEST(AGuPageContainerController, F9FromAnotherPageSwitchesToTheDiagnosisAndTheKeyGoesOn)
{
    ModePage<AShares> p(&FamilyMenuOutlets::riKBtn);
    QWidget other;
    int presses = 0;
    struct Counter : QObject
    {
        int* presses;
        explicit Counter(int* count) : presses(count) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*presses;
            return false;
        }
    } counter(&presses);
    other.installEventFilter(&counter);
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(&other, &f9);

    EXPECT_EQ(presses, 1);
    EXPECT_EQ(p.selected(), p.menu().zhenGuBtn.data());
    ASSERT_NE(p.doubles.webView, nullptr);
    EXPECT_EQ(p.doubles.webView->loaded, QList<QUrl>{QUrl(p.http.baseAddress() + u"/diagnosis/600000"_s)});
    EXPECT_EQ(p.container->hudTipsWC(), nullptr) << "the diagnosis shows no tip";
}

TYPED_TEST(FamilyPageContainerModes, NewWindowsOfThePagesGoToTheBrowserForHttpAndHttpsOnly)
{
    ModePage<TypeParam> p(&FamilyMenuOutlets::geguZiliaoBtn);
    UrlOpenerCapture browser;
    for (const QString& address : {u"https://www.qovan.example/f10/600000"_s, u"http://127.0.0.1:9/a"_s,
                                   u"file:///etc/passwd"_s, u"qovantest://launch?secret=2"_s, u"javascript:alert(1)"_s})
        p.doubles.webView->raiseNewWindow(QUrl(address));
    EXPECT_EQ(browser.urls(),
              QList<QUrl>({QUrl(u"https://www.qovan.example/f10/600000"_s), QUrl(u"http://127.0.0.1:9/a"_s)}));
}

// ---- Ex-rights end to end

TYPED_TEST(FamilyPageContainerModes, TheChosenExRightsStateTravelsOnEveryRequestOfTheRealKLine)
{
    using namespace kline_chart;
    FakeQuoteLoginService login;
    RecordingSelfStock selfStock;
    OpenModalRunner modalRunner;
    BarePage<TypeParam> p;
    login.setServerTime(shanghaiSeconds(2024, 3, 4, TypeParam::TradingShanghaiHour, 0));
    typename TypeParam::Container::Parts parts = p.parts();
    KlineGraphView* chart = nullptr;
    parts.children.makeKLineChart = [&] {
        chart = new KlineGraphView(nullptr, &p.service, &login, &p.timers, &selfStock, &modalRunner);
        return chart;
    };
    typename TypeParam::Container container(std::move(parts), nullptr, &p.center);
    container.view()->show();
    container.setParams(QVariantMap{{u"StockCode"_s, TypeParam::code()}, {u"Market"_s, TypeParam::market()}});
    container.updatePageControllerView();
    container.menu().riKBtn->click();
    ASSERT_NE(chart, nullptr);
    const auto barRequests = [&](long instance) {
        QStringList texts;
        for (const FakeDataServiceWrite& write : p.service.writes())
            if (write.instance == instance)
                texts.append(write.text);
        return texts;
    };
    const auto chooseExRight = [&](int row) {
        container.kLineStateControlVC()->ex_rightControlBlock()(1);
        choose(container.exRightSubMenuVC(), row);
    };
    const auto answerFirstPage = [&] {
        const PCDBFileDataModel table(RecordTableBuilder::bars(dayBars(50), (TypeParam::market() + TypeParam::code()).toLatin1()).build());
        p.service.injectRecords(Page, table.arrBody(), table.dicExt());
    };

    chooseExRight(1);
    p.service.clearRecords();
    container.menu().riKBtn->click();
    answerFirstPage();
    p.timers.advance(4s);
    const QStringList pages = barRequests(Page);
    const QStringList refreshes = barRequests(Refresh);
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_FALSE(refreshes.isEmpty()) << p.service.writtenTexts().join(u'\n').toStdString();
    for (const QString& text : pages + refreshes)
        EXPECT_TRUE(text.endsWith(u"&fuquan=Q"_s)) << text.toStdString();

    chooseExRight(0);
    p.service.clearRecords();
    container.menu().riKBtn->click();
    answerFirstPage();
    p.timers.advance(4s);
    ASSERT_FALSE(barRequests(Page).isEmpty());
    ASSERT_FALSE(barRequests(Refresh).isEmpty());
    for (const QString& text : barRequests(Page) + barRequests(Refresh))
        EXPECT_FALSE(text.contains(u"fuquan"_s)) << text.toStdString();
}

// ---- The web engine behind the web view

TEST(AGuPageContainerController, TheEnginesPagesOpenNewWindowsInTheBrowserForWebAddressesOnly)
{
    AGuPage p;
    AGuPageContainerController::Parts parts = p.parts();
    parts.children.makeWebView = AGuPageContainerController::programChildren().makeWebView;
    AGuPageContainerController container(std::move(parts), nullptr, &p.center);
    container.view()->show();
    container.setParams(QVariantMap{{u"StockCode"_s, u"600000"_s}, {u"Market"_s, u"USHA"_s}});
    container.updatePageControllerView();
    UrlOpenerCapture browser;
    container.geguClick(container.companyProfileButton());
    auto* web = qobject_cast<QWebEngineView*>(container.webViewForGeGu()->webWidget());
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(waitFor([&] { return web->title() == u"个股资料 600000"_s; }, 30s)) << web->title().toStdString();
    const QUrl page = web->url();
    EXPECT_EQ(page, QUrl(p.http.baseAddress() + u"/f10/600000"_s));

    bool done = false;
    web->page()->runJavaScript(u"window.open('file:///etc/passwd'); window.open('qovantest://launch?secret=1');"
                               "window.open('https://www.qovan.example/w'); location.href = 'qovantest://go';"_s,
                               [&](const QVariant&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done && !browser.urls().isEmpty(); }, 10s));
    EXPECT_EQ(browser.urls(), QList<QUrl>{QUrl(u"https://www.qovan.example/w"_s)});
    EXPECT_EQ(web->url(), page) << "the page stays";
}

// ---- The rules the families differ in

TYPED_TEST(FamilyPageContainerTraits, TheIntradayChartAsksUnderTheFamilysFixedIdWithItsSnapshotTwiceIt)
{
    BarePage<TypeParam> p;
    constexpr long id = TypeParam::IntradayId;
    EXPECT_EQ(TypeParam::Container::IntradayInstanceId, id);
    EXPECT_EQ(p.doubles.fenshi->instanceId, id);
    EXPECT_TRUE(std::ranges::binary_search(QuoteInstanceIds::Fixed, id));
    EXPECT_TRUE(std::ranges::binary_search(QuoteInstanceIds::Fixed, 2 * id));
}

TYPED_TEST(FamilyPageContainerTraits, ACycleChosenOnAFamilysPageIsStoredForThatFamilyOnlyAndTheNextPageUsesIt)
{
    ModePage<TypeParam> p;
    p.press(&FamilyMenuOutlets::sixtyMinute);
    for (int kind = 0; kind < EnvironmentVariablesManager::KindCount; ++kind) {
        const auto store = EnvironmentVariablesManager::Kind(kind);
        EXPECT_EQ(p.cycles.cycle(store), store == TypeParam::Cycles ? 19u : 5u) << kind;
    }
    p.press(&FamilyMenuOutlets::riKBtn);
    p.press(&FamilyMenuOutlets::thirtyMinute);
    p.doubles.log.clear();
    p.show(u"000002"_s, TypeParam::market());
    EXPECT_EQ(p.klineCalls().filter(u"requestData"_s),
              QStringList{u"kline requestData 000002 %1 18"_s.arg(TypeParam::market())});
}

// A K-line bar whose ex-rights control was left showing: the family's K-line modes show it for
// the family's own stocks only where the family has the choice.
TYPED_TEST(FamilyPageContainerTraits, TheExRightsControlShowsOnlyOnFamiliesWithTheChoice)
{
    for (Item mode : {&FamilyMenuOutlets::riKBtn, &FamilyMenuOutlets::sixtyMinute, &FamilyMenuOutlets::cycleSelectBtn}) {
        ModePage<TypeParam> p;
        p.kBar().ex_rightSegment()->show();
        p.press(&FamilyMenuOutlets::fenshiBtn);
        p.kBar().ex_rightSegment()->setVisible(!TypeParam::HasExRights);
        p.press(mode);
        EXPECT_EQ(p.kBar().ex_rightSegment()->isHidden(), !TypeParam::HasExRights);
        EXPECT_EQ(bool(p.kBar().ex_rightControlBlock()), TypeParam::HasExRights);
        p.show(TypeParam::code(), TypeParam::market());
        EXPECT_EQ(p.kBar().ex_rightSegment()->isHidden(), !TypeParam::HasExRights) << "after a page update too";
    }
}

TYPED_TEST(FamilyPageContainerTraits, TheAdjustmentShortcutsActOnlyOnFamiliesWithTheChoice)
{
    ModePage<TypeParam> p(&FamilyMenuOutlets::riKBtn);
    p.container->shortcutKeyToQianFuQuan();
    p.container->shortcutKeyToHouFuQuan();
    EXPECT_EQ(p.exRightTitle(), TypeParam::HasExRights ? BackwardAdjusted : NotAdjusted);
    EXPECT_EQ(p.doubles.log.count(u"kline order"_s), TypeParam::HasExRights ? 2 : 0);
    EXPECT_EQ(p.defaults.contains(u"ExRightType"_s), TypeParam::HasExRights);
}

TYPED_TEST(FamilyPageContainerTraits, AnEmptyMarketChangesNothing)
{
    BarePage<TypeParam> p;
    p.showOwnStock();
    p.doubles.log.clear();
    const qsizetype writes = p.service.writes().size();
    const qsizetype removals = p.service.removals().size();
    p.show(u"000001"_s, QString());
    p.show(u"000001"_s, u""_s);
    EXPECT_TRUE(p.doubles.log.isEmpty());
    EXPECT_EQ(p.service.writes().size(), writes);
    EXPECT_EQ(p.service.removals().size(), removals);
}

// Before any page update a code or a market alone is the stock there is.
TYPED_TEST(FamilyPageContainerTraits, AKLineIsAskedForWithTheStockPartsTheFamilyNeeds)
{
    const std::pair<QString, QString> halves[] = {{TypeParam::code(), QString()}, {QString(), TypeParam::market()}};
    for (const auto& [code, market] : halves) {
        BarePage<TypeParam> p;
        p.container->setParams(QVariantMap{{u"StockCode"_s, code}, {u"Market"_s, market}});
        p.container->menu().riKBtn->click();
        EXPECT_EQ(p.doubles.log.filter(u"kline requestData"_s).size(), TypeParam::KLineNeedsCodeAndMarket ? 0 : 1)
            << code.toStdString() << market.toStdString();
    }
}

TYPED_TEST(FamilyPageContainerTraits, APageUpdateShowsTheNewsAloneWhereTheFamilySaysSo)
{
    BarePage<TypeParam> p;
    p.bar().guanLianBaoJiaBtn()->show();
    p.doubles.news->view()->hide();
    p.showOwnStock();
    EXPECT_EQ(p.bar().guanLianBaoJiaBtn()->isHidden(), TypeParam::NewsListOnly);
    EXPECT_EQ(p.doubles.news->view()->isHidden(), !TypeParam::NewsListOnly);
    EXPECT_EQ(p.doubles.log.contains(u"news requestForNewsTable "_s + p.stock()), TypeParam::NewsListOnly)
        << "the list shown follows the stock";
}

// The related-quotes tab left selected: pressing the news tab and opening the pane.
TYPED_TEST(FamilyPageContainerTraits, TheNewsTabIsSelectedWheneverThePaneOpensWhereTheFamilySaysSo)
{
    BarePage<TypeParam> p;
    p.showOwnStock();
    QVButton* news = p.bar().xinWenZiXunBtn();
    QVButton* related = p.bar().guanLianBaoJiaBtn();
    p.bar().resetSelectedBtn(related);
    p.bar().ziXunControlBtn()->click();
    p.bar().ziXunControlBtn()->click();
    ASSERT_EQ(p.frames().bottomPane.height(), PageContainerPanes::BottomPaneHeight);
    EXPECT_EQ(p.bar().currentSelectedBtn(), TypeParam::NewsListOnly ? news : related);

    p.bar().ziXunControlBtn()->click();
    p.bar().resetSelectedBtn(related);
    news->click();
    EXPECT_EQ(p.frames().bottomPane.height(), PageContainerPanes::BottomPaneHeight) << "the news tab opens the pane";
    EXPECT_EQ(p.bar().currentSelectedBtn(), news);
}
