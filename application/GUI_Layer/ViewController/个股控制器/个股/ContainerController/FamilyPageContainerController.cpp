/*
 * Runs one family of single-stock pages. It builds the page layout, creates each child once
 * through the factories in m_children (title header, intraday and K-line charts, state bars,
 * switch bar, news list, related quotes, right column) and refreshes them when the shown stock
 * changes. A service left null in the parts falls back to the shared instance, and a factory
 * cleared at construction means that child is never built. updatePageControllerView is the refresh
 * path: it cancels every chart's and panel's order and unregisters its requester from the data
 * service before new requests go out for the current stockCode and market. Per-family choices go
 * through predicates such as newsListOnly, hasPlainTickList and passesThemeToPanels.
 */
#include "FamilyPageContainerController.h"

#include "PageChartHeader.h"
#include "PageIntradayChart.h"
#include "PageKLineChart.h"
#include "PageNewsList.h"
#include "PageRelatedQuotes.h"
#include "PageTickList.h"
#include "PageTopPanel.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/FenShiCurveStateViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnHolderController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnPlacement.h"
#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/BundleImage.h"
#include "Platform/Endpoints.h"
#include "Platform/EmbeddedWebView.h"
#include "Platform/Notification.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Popover.h"
#include "Platform/TimerFactory.h"
#include "Platform/UserDefaults.h"
#include "Public/AppNotifications.h"

#include <QPushButton>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Container classes whose news tree has been asked for in this process.
QSet<QByteArray>& newsTreeRequested()
{
    // A function-local static, created on first use and shared by every container in the process.
    static QSet<QByteArray> classes;
    return classes;
}

bool isShown(const ViewController* controller)
{
    // isViewLoaded is checked first so that view() never forces a load; view() is non-const, hence
    // the const_cast.
    return controller && controller->isViewLoaded() && !const_cast<ViewController*>(controller)->view()->isHidden();
}

// Works on a copy and empties the factory for each lacked child; every place step checks its
// factory, so that child is never created.
FamilyPageChildren withoutChildren(FamilyPageChildren children,
                                   std::initializer_list<FamilyPageContainerController::LackedChild> lacked)
{
    using Child = FamilyPageContainerController::LackedChild;
    for (const Child child : lacked) {
        switch (child) {
        case Child::NewsList:
            children.makeNewsList = {};
            break;
        case Child::RelatedQuotes:
            children.makeRelatedQuotes = {};
            break;
        case Child::TickList:
            children.makeTickList = {};
            break;
        case Child::WebView:
            children.makeWebView = {};
            break;
        case Child::WebWindow:
            children.makeWebWindow = {};
            break;
        }
    }
    return children;
}

} // namespace

// The caller's children are used only when they carry a header factory; otherwise
// programChildren() supplies the whole set, including factories the caller did set. The lacked
// children are removed in either case.
FamilyPageContainerController::FamilyPageContainerController(EnvironmentVariablesManager::Kind cycleKind,
                                                             const FamilyPageParts& parts,
                                                             FamilyPageChildren (*programChildren)(),
                                                             std::initializer_list<LackedChild> lacked,
                                                             QObject* parent, NotificationCenter* center)
    : QVPageBaseViewController(parent, center)
    , m_cycleKind(cycleKind)
    , m_children(withoutChildren(parts.children.makeHeader ? parts.children : programChildren(), lacked))
    , m_layout(parts.layout)
    , m_dataService(parts.services.dataService ? parts.services.dataService : &MacDataService::sharedInstance())
    , m_cycles(parts.services.cycles ? parts.services.cycles : &EnvironmentVariablesManager::shareInstance())
    , m_defaults(parts.services.defaults ? parts.services.defaults : &UserDefaults::standardUserDefaults())
    , m_timers(parts.services.timers ? parts.services.timers : &TimerFactory::sharedInstance())
    , m_endpoints(parts.services.endpoints ? parts.services.endpoints : &Endpoints::sharedInstance())
{
}

// The charts are views: one the page's views took with them is gone already.
FamilyPageContainerController::~FamilyPageContainerController()
{
    if (m_fenshiWidget)
        delete m_fenshiView;
    if (m_klineWidget)
        delete m_klineView;
    if (m_webWidget)
        delete m_webViewForGeGu;
}

void FamilyPageContainerController::setToggleImage(QAbstractButton* button, const QString& imageName,
                                                   const QString& toolTip)
{
    if (!button)
        return;
    // The image name is kept as a property because the icon does not carry it, and toggleImage
    // reads it back.
    button->setIcon(BundleImage::named(imageName));
    button->setProperty(ImageNameProperty, imageName);
    button->setToolTip(toolTip);
}

QString FamilyPageContainerController::toggleImage(const QAbstractButton* button)
{
    // A null button, or one never given an image, yields an empty string.
    return button ? button->property(ImageNameProperty).toString() : QString();
}

quint64 FamilyPageContainerController::storedCycle() const
{
    // The cycle is stored in the cycles service under m_cycleKind, so containers of the same kind
    // read and write one value.
    return m_cycles->cycle(m_cycleKind);
}

void FamilyPageContainerController::storeCycle(quint64 cycle)
{
    m_cycles->setCycle(m_cycleKind, cycle);
}

QWidget* FamilyPageContainerController::loadView()
{
    return buildLayout(m_outlets);
}

// Each family's layout resource is named after its class.
QWidget* FamilyPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    // A layout function from the parts takes precedence over the resource named after the class.
    if (m_layout)
        return m_layout(outlets);
    return FamilyPageContainerLayout::build(QString::fromLatin1(metaObject()->className()), layoutGeometry(),
                                            layoutMenu(), outlets);
}

void FamilyPageContainerController::viewDidLoad()
{
    // The steps run in this order: base setup, own objects, menu state, then all views.
    QVPageBaseViewController::viewDidLoad();
    initSelfObjects();
    setErJiMenuState();
    initAllView();
}

const FamilyPageOutlets& FamilyPageContainerController::outlets()
{
    // Loading the view runs buildLayout, which fills m_outlets.
    view();
    return m_outlets;
}

PageIntradayChart* FamilyPageContainerController::fenshiView() const
{
    // The chart is returned only while m_fenshiWidget is non-null, the same test the destructor
    // uses.
    return m_fenshiWidget ? m_fenshiView : nullptr;
}

PageKLineChart* FamilyPageContainerController::klineView() const
{
    return m_klineWidget ? m_klineView : nullptr;
}

// ---- Start-up steps

void FamilyPageContainerController::placeHeader()
{
    // The header is made at most once and only when there is a factory for it.
    if (m_fenShiTitleView || !m_children.makeHeader)
        return;
    m_fenShiTitleView = m_children.makeHeader();
    m_fenShiTitleView->setMarket(market());
    QWidget* header = m_fenShiTitleView->headerView();
    // Without the strip outlet, the header is created but placed nowhere.
    if (QWidget* strip = m_outlets.viewForFKTitle)
        AutoresizingMask::fill(header, strip);
}

void FamilyPageContainerController::makeCharts(int intradayInstanceId)
{
    // The instance id is set only when the chart is created, so later calls with another id leave
    // it unchanged.
    if (!m_fenshiWidget && m_children.makeIntradayChart) {
        m_fenshiView = m_children.makeIntradayChart();
        m_fenshiWidget = m_fenshiView->chartView();
        m_fenshiView->setShowFloatBox(true);
        m_fenshiView->setShowCrossLine(true);
        m_fenshiView->setInstanceId(intradayInstanceId);
    }
    if (!m_klineWidget && m_children.makeKLineChart) {
        m_klineView = m_children.makeKLineChart();
        m_klineWidget = m_klineView->chartView();
        m_klineView->setShowCrossLine(true);
        m_klineView->setShowFloatBox(true);
    }
}

void FamilyPageContainerController::makeStateBars()
{
    // The strip is painted only when the outlet exists and paintsStateStrip allows it.
    if (QVBaseView* strip = m_outlets.fenShiKLineStateControlView; strip && paintsStateStrip())
        strip->setBackgroundColor(QColor(226, 233, 239));
    if (!m_fenShiStateControlVC && m_children.makeIntradayStateBar)
        m_fenShiStateControlVC = m_children.makeIntradayStateBar();
    if (!m_kLineStateControlVC && m_children.makeKLineStateBar)
        m_kLineStateControlVC = m_children.makeKLineStateBar();
}

void FamilyPageContainerController::placeSwitchBar()
{
    if (m_relativeControlVC)
        return;
    m_relativeControlVC = std::make_unique<RelativeControlViewController>();
    placeViewInHost(*m_relativeControlVC, m_outlets.relativeControlView);
    connect(m_relativeControlVC->ziXunControlBtn(), &QPushButton::clicked, this,
            [this] { showOrHideRelativeNewsView(); });
    QVButton* news = m_relativeControlVC->xinWenZiXunBtn();
    // The news button's target is chosen at click time through newsListOnly.
    connect(news, &QVButton::clicked, this, [this, news] {
        if (newsListOnly())
            xinWenZiXunBtnSelected(news);
        else
            geGuXinWenZiXunBtnSelected(news);
    });
    // Without a related-quotes factory, the related button gets no click handler.
    if (!m_children.makeRelatedQuotes)
        return;
    QVButton* related = m_relativeControlVC->guanLianBaoJiaBtn();
    connect(related, &QVButton::clicked, this, [this, related] { guanLianBaoJiaBtnSelected(related); });
}

void FamilyPageContainerController::placeBottomPane()
{
    if (!m_relativeNewsVC && m_children.makeNewsList) {
        m_relativeNewsVC = m_children.makeNewsList();
        placeViewInHost(*m_relativeNewsVC, m_outlets.relativeNewsView);
    }
    if (!m_guanLianBaoJiaVC && m_children.makeRelatedQuotes) {
        m_guanLianBaoJiaVC = m_children.makeRelatedQuotes();
        // News and related quotes share the relativeNewsView host; related quotes start hidden, so
        // the news list shows.
        placeViewInHost(*m_guanLianBaoJiaVC, m_outlets.relativeNewsView);
        m_guanLianBaoJiaVC->view()->hide();
    }
}

void FamilyPageContainerController::placeRightColumnPanels()
{
    // All three factories are needed; with any one missing, no right column is built.
    if (!m_children.makeHolder || !m_children.makeTopPanel || !m_children.makeTickList)
        return;
    placeRightColumn(rightColumnHost(), m_holder, m_children.makeHolder, m_topPanel, m_children.makeTopPanel,
                     m_tickList, m_children.makeTickList);
}

void FamilyPageContainerController::placeChartInSlot(PageChart* chart)
{
    QWidget* slot = m_outlets.viewForFK;
    if (!chart || !slot)
        return;
    AutoresizingMask::fill(chart->chartView(), slot);
}

// ---- Page update

void FamilyPageContainerController::updatePageControllerView()
{
    // With no market, such as before the first stock, nothing is cancelled or requested.
    if (market().isEmpty())
        return;
    // Old orders are cancelled and their requesters removed first, so answers for the previous
    // stock do not reach the panes.
    deleteOrderForFK();
    deleteOrderForPanKou();
    changeViewStateToGeGu();
    reloadDataForGeGuPanKou();
    updateMainDataWithSecondMenuState();
    showOrHideExRightBtn();
    if (m_topPanel)
        m_topPanel->changeUpdateSelfStockButtonState();
    if (isNewsListVisible())
        reloadDataForZiXunTable();
}

void FamilyPageContainerController::refreshAllModules()
{
    // The refresh flag is cleared before the update runs.
    setShouldRefresh(false);
    updatePageControllerView();
}

void FamilyPageContainerController::actionForSelfStockUpdate()
{
    if (m_topPanel)
        m_topPanel->changeUpdateSelfStockButtonState();
}

void FamilyPageContainerController::removeFromDataService(ReceiveDispatchData* requester)
{
    if (requester)
        m_dataService->removeObjectFromMapTable(requester);
}

void FamilyPageContainerController::deleteOrderForFK()
{
    // Both charts go through the same steps; a chart that was never created is skipped.
    for (PageChart* chart : {static_cast<PageChart*>(fenshiView()), static_cast<PageChart*>(klineView())}) {
        if (!chart)
            continue;
        chart->deleteOrder();
        // Once removed, the data service no longer routes answers to that requester.
        removeFromDataService(chart->dataRequester());
    }
}

void FamilyPageContainerController::deleteOrderForPanKou()
{
    if (m_topPanel) {
        m_topPanel->deleteOrder();
        removeFromDataService(m_topPanel->dataRequester());
    }
    if (m_tickList) {
        m_tickList->deleteOrder();
        removeFromDataService(m_tickList->dataRequester());
    }
}

void FamilyPageContainerController::deleteOrderForGuLianBaoJiao()
{
    // Related quotes are cancelled only while their view is shown.
    if (isRelatedQuotesVisible())
        m_guanLianBaoJiaVC->deleteOrder();
}

void FamilyPageContainerController::deleteOrderAGuVC()
{
    deleteOrderForFK();
    deleteOrderForPanKou();
    deleteOrderForGuLianBaoJiao();
}

void FamilyPageContainerController::changeViewStateToGeGu()
{
    setUpdateSelfStockButtonEnabled(enablesSelfStockButtonOnUpdate());
    if (newsListOnly()) {
        showNewsAlone();
        return;
    }
    // The flag lets reloadDataForSuoShuBanKuaiTable send a request. It is set only outside the
    // news-only case, and stays set when related quotes are hidden and nothing is requested yet.
    m_shouldReloadGuanLianBaoJiaTable = true;
    if (m_relativeControlVC)
        m_relativeControlVC->guanLianBaoJiaBtn()->show();
    if (isRelatedQuotesVisible())
        reloadDataForGuanLianBaoJiaTables();
}

void FamilyPageContainerController::showNewsAlone()
{
    if (!m_relativeControlVC)
        return;
    m_relativeControlVC->guanLianBaoJiaBtn()->hide();
    if (m_relativeNewsVC)
        resetRelativeNewsView(m_relativeNewsVC->view());
}

void FamilyPageContainerController::reloadDataForGeGuPanKou()
{
    reloadTopPanel();
    if (!m_tickList)
        return;
    // A plain tick list is given the code and market directly; any other kind has its cache
    // cleared instead and replays a selected capital button.
    const bool plain = hasPlainTickList();
    m_tickList->deleteOrder();
    if (plain) {
        m_tickList->setStockCode(stockCode());
        m_tickList->setMarket(market());
    }
    removeFromDataService(m_tickList->dataRequester());
    if (!plain)
        m_tickList->clearCacheDataAndReset();
    m_tickList->requestForDealDetailData(stockCode(), market());
    m_tickList->order();
    if (QVButton* capital = m_tickList->capitalBtn(); !plain && capital && capital->isSelected())
        m_tickList->capitalBtnClicked();
}

// Without a code or a market (before the first stock) nothing is asked for. The cancel goes
// out under the shared cancel id: left registered there, the chart would take other
// requesters' replies for its own.
void FamilyPageContainerController::reloadIntradayChart()
{
    PageIntradayChart* chart = fenshiView();
    if (!chart)
        return;
    if (!stockCode().isEmpty() || !market().isEmpty()) {
        chart->deleteOrder();
        removeFromDataService(chart->dataRequester());
        chart->setStockCode(stockCode());
        chart->setMarket(market());
        chart->requestData();
    }
    // The chart is placed in the slot whether or not a request went out.
    placeChartInSlot(chart);
}

// The tree is asked for once per process and container class; the columns on every call.
void FamilyPageContainerController::reloadDataForZiXunTable()
{
    // The news list is created lazily here if its factory exists.
    if (!m_relativeNewsVC && m_children.makeNewsList)
        placeBottomPane();
    if (!m_relativeNewsVC)
        return;
    // The key is the runtime class name, so two subclasses each ask for the tree once.
    const QByteArray className(metaObject()->className());
    if (!newsTreeRequested().contains(className)) {
        newsTreeRequested().insert(className);
        m_relativeNewsVC->requestForNewsTree();
    }
    m_relativeNewsVC->setStockCode(stockCode());
    m_relativeNewsVC->setMarket(market());
    m_relativeNewsVC->requestForNewsTable();
}

void FamilyPageContainerController::reloadDataForGuanLianBaoJiaTables()
{
    reloadDataForSuoShuBanKuaiTable();
}

void FamilyPageContainerController::reloadDataForSuoShuBanKuaiTable()
{
    // The link code is the market followed by the stock code, for example "SH" and "600000" give
    // "SH600000".
    if (m_guanLianBaoJiaVC && m_shouldReloadGuanLianBaoJiaTable)
        m_guanLianBaoJiaVC->requestForSuoShuBanKuaiWithLinkCode(market() + stockCode());
}

void FamilyPageContainerController::upDateKLineView()
{
    PageKLineChart* chart = klineView();
    if (!chart)
        return;
    pointKLineAtStock(*chart);
    // The history notification goes out before the new K-line request.
    notificationCenter().post(AppNotification::closeHistoryFSNotification);
    // The chart asks for data in the cycle stored for m_cycleKind.
    chart->requestData(storedCycle());
    chart->order();
}

void FamilyPageContainerController::pointKLineAtStock(PageKLineChart& chart) const
{
    chart.setStockCode(stockCode());
    chart.setMarket(market());
    chart.setTitleDataArray(m_titleDataArray);
}

void FamilyPageContainerController::takeTitleData(const QVariantList& identity)
{
    // The identity is kept so that pointKLineAtStock passes it to the chart on later updates as
    // well.
    m_titleDataArray = identity;
    if (PageKLineChart* chart = klineView())
        chart->setTitleDataArray(identity);
}

void FamilyPageContainerController::setMyOpenURLBlock(const OpenURLBlock& block)
{
    if (!block)
        return;
    // The news list is made here only once the view has loaded.
    if (!m_relativeNewsVC && m_children.makeNewsList && isViewLoaded())
        placeBottomPane();
    if (m_relativeNewsVC)
        m_relativeNewsVC->setMyOpenURLBlock(block);
}

bool FamilyPageContainerController::isNewsListVisible() const
{
    return isShown(m_relativeNewsVC.get());
}

bool FamilyPageContainerController::isRelatedQuotesVisible() const
{
    return isShown(m_guanLianBaoJiaVC.get());
}

// ---- Themes

void FamilyPageContainerController::resetThemeToWhite()
{
    applyTheme(&PageTopPanel::resetThemeToWhite, &PageTickList::resetThemeToWhite, &PageChart::resetThemeToWhite);
}

void FamilyPageContainerController::resetThemeToBlack()
{
    applyTheme(&PageTopPanel::resetThemeToBlack, &PageTickList::resetThemeToBlack, &PageChart::resetThemeToBlack);
}

// Both themes paint the panes white but the top bar; the panels and charts draw the theme and
// the menu keeps its look.
void FamilyPageContainerController::applyTheme(void (PageTopPanel::*panel)(), void (PageTickList::*ticks)(),
                                               void (PageChart::*chart)())
{
    // Only the view's direct children are repainted.
    for (QObject* child : view()->children()) {
        auto* pane = qobject_cast<QVBaseView*>(child);
        if (!pane || pane == m_outlets.topView)
            continue;
        pane->setBackgroundColor(Qt::white);
        pane->update();
    }
    // Each call goes through the member-function pointer, so one routine serves both themes.
    if (m_topPanel && passesThemeToPanels())
        (m_topPanel.get()->*panel)();
    if (m_tickList && passesThemeToPanels())
        (m_tickList.get()->*ticks)();
    if (PageChart* intraday = fenshiView())
        (intraday->*chart)();
    if (PageChart* kline = klineView())
        (kline->*chart)();
}

// ---- Hooks of the US page

QWidget* FamilyPageContainerController::rightColumnHost()
{
    return m_outlets.rightBottomView;
}

void FamilyPageContainerController::reloadTopPanel()
{
    if (!m_topPanel)
        return;
    m_topPanel->deleteOrder();
    removeFromDataService(m_topPanel->dataRequester());
    // The cache is cleared only when resetsTopPanelOnUpdate returns true; the state request is
    // sent in either case.
    if (resetsTopPanelOnUpdate())
        m_topPanel->clearCacheDataAndReset();
    m_topPanel->requestForStateData(stockCode(), market());
}
