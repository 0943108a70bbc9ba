#include "AGuPageContainerController.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/Drawing/FenShiTitleView.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/GuanLianBaoJiaoViewController.h"
#include "GUI_Layer/ViewController/RelativeNewsViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/ChartStateBarBlocks.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageChartHeader.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageIntradayChart.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageKLineChart.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTopPanel.h"
#include "GUI_Layer/ViewController/个股控制器/个股/FenShiCurveStateViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/PageBarButtonStyle.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/沪深/SingleStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/沪深/SingleStockRightTopViewController.h"
#include "GUI_Layer/WindowController/WebLinkPolicy.h"
#include "GUI_Layer/WindowController/WebWindow.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/EmbeddedWebView.h"
#include "Platform/FrameConversion.h"
#include "Platform/Endpoints.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/Notification.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WebModule.h"
#include "Public/AppNotifications.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const PageContainerRegistrar registrar{"AGuPageContainerController",
                                       PageContainerRegistry::factoryOf<AGuPageContainerController>()};

constexpr quint16 F9KeyCode = 101;
const QString ForumPath = u"/group/theory/stock/?code="_s;

// F9 anywhere in the application opens the container's diagnosis page. The monitor only looks:
// every event goes on to its receiver. An event that travels up the widgets is seen once.
class F9KeyMonitor : public QObject
{
public:
    explicit F9KeyMonitor(AGuPageContainerController* container)
        : m_container(container)
        , m_f9(KeyCodeTable::qtKey(F9KeyCode))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_container)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!m_f9 || key->key() != *m_f9 || (key == m_lastEvent && key->timestamp() == m_lastTimestamp))
            return false;
        m_lastEvent = key;
        m_lastTimestamp = key->timestamp();
        m_container->zhenGuClick(m_container->menu().zhenGuBtn);
        return false;
    }

private:
    QPointer<AGuPageContainerController> m_container;
    std::optional<Qt::Key> m_f9;
    const QKeyEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
};

void styleMenuItem(QVButton* item, bool leftBorder)
{
    if (!item)
        return;
    applyPageBarButtonStyle(item);
    item->setShouldTracking(false);
    item->setLeftBorder(leftBorder);
    item->setRightBorder(true);
    const QRectF frame = FrameConversion::frame(item);
    FrameConversion::place(item, QRectF(frame.x(), 0.5, frame.width(), 25.5));
}

} // namespace

AGuPageContainerController::AGuPageContainerController(QObject* parent, NotificationCenter* center)
    : AGuPageContainerController(Parts{}, parent, center)
{
}

AGuPageContainerController::AGuPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::SingleStock,
                                    parts.children.makeHeader ? parts.children : programChildren(), parts.services,
                                    parent, center)
    , m_parts(std::move(parts))
{
}

// The base stops the observations; the F9 monitor goes here.
AGuPageContainerController::~AGuPageContainerController()
{
    delete m_f9Event;
    if (m_webWidget)
        delete m_webViewForGeGu;
}

FamilyPageChildren AGuPageContainerController::programChildren()
{
    FamilyPageChildren children;
    children.makeHeader = [] { return std::make_unique<FenShiTitleView>(); };
    children.makeIntradayChart = [] { return new FenshiGraphView; };
    children.makeKLineChart = [] { return new KlineGraphView; };
    children.makeIntradayStateBar = [] { return std::make_unique<FenShiCurveStateViewController>(); };
    children.makeKLineStateBar = [] { return std::make_unique<KLineCurveStateControlViewController>(); };
    children.makeNewsList = [] { return std::make_unique<RelativeNewsViewController>(); };
    children.makeRelatedQuotes = [] { return std::make_unique<GuanLianBaoJiaoViewController>(); };
    children.makeHolder = [] { return std::make_unique<RightCustomViewController>(); };
    children.makeTopPanel = [] { return std::make_unique<SingleStockRightTopViewController>(); };
    children.makeTickList = [] { return std::make_unique<SingleStockRightBottomViewController>(); };
    children.makeWebView = [](QWidget* parent) -> EmbeddedWebView* {
        WebModule* web = WebModule::shared();
        return web ? web->createEmbeddedWebView(parent) : nullptr;
    };
    return children;
}

QWidget* AGuPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    if (m_parts.layout)
        return m_parts.layout(outlets, m_menu);
    return AGuPageContainerLayout::build(AGuPageContainerLayout::standard(), outlets, m_menu);
}

const AGuMenuOutlets& AGuPageContainerController::menu()
{
    view();
    return m_menu;
}

// ---- Start-up

// The web view comes with the first page (the web module loads then); its delegate is set as
// it is made.
void AGuPageContainerController::viewDidLoad()
{
    FamilyPageContainerController::viewDidLoad();
    initSelfObjects();
    setErJiMenuState();
    initAllView();
    installF9Monitor();
}

void AGuPageContainerController::initSelfObjects()
{
    const FamilyPageOutlets& o = outlets();
    setToggleImage(o.showAndHideLeftBtn, u"switchleft"_s, u"收起左侧栏"_s);
    setToggleImage(o.showAndHideRightBtn, u"switchright"_s, u"收起右侧栏"_s);
    if (o.showAndHideLeftBtn)
        connect(o.showAndHideLeftBtn, &QPushButton::clicked, this, [this] { showAndHideLeftClick(sender()); });
    if (o.showAndHideRightBtn)
        connect(o.showAndHideRightBtn, &QPushButton::clicked, this, [this] { showAndHideRightClick(sender()); });
    setRightDeltaX(o.rightBottomView ? o.rightBottomView->width() : 0);
    if (QVBaseView* strip = o.viewForFKTitle) {
        strip->setBorderWidth(1.0);
        strip->setBottomBorder(true);
        strip->setBorderColor(QColor(212, 221, 226));
        strip->setBackgroundColor(QColor(248, 249, 251));
    }
    if (QVBaseView* bar = o.topView) {
        bar->setBackgroundColor(QColor(226, 233, 239));
        bar->setBottomBorder(true);
        bar->setBorderWidth(1.0);
        bar->setBorderColor(QColor(212, 221, 226));
    }
    if (QVBaseView* bar = o.relativeControlView) {
        bar->setTopBorder(true);
        bar->setBorderWidth(1.0);
        bar->setBorderColor(QColor(212, 221, 226));
    }
    if (QVBaseView* column = o.rightView) {
        column->setLeftBorder(true);
        column->setBorderWidth(2.0);
        column->setBorderColor(QColor(204, 211, 217));
    }
}

void AGuPageContainerController::setErJiMenuState()
{
    const AGuMenuOutlets& m = menu();
    for (QVButton* item : {m.fenshiBtn.data(), m.riKBtn.data(), m.geguZiliaoBtn.data(), m.zhenGuBtn.data(),
                           m.sixtyMinute.data(), m.thirtyMinute.data(), m.cycleSelectBtn.data()})
        styleMenuItem(item, item == m.fenshiBtn || item == m.geguZiliaoBtn);
    const std::pair<QVButton*, void (AGuPageContainerController::*)(QObject*)> actions[] = {
        {m.fenshiBtn, &AGuPageContainerController::fenshiClick},
        {m.riKBtn, &AGuPageContainerController::kLineClick},
        {m.sixtyMinute, &AGuPageContainerController::kLineClick},
        {m.thirtyMinute, &AGuPageContainerController::kLineClick},
        {m.cycleSelectBtn, &AGuPageContainerController::kLineClick},
        {m.geguZiliaoBtn, &AGuPageContainerController::geguClick},
        {m.zhenGuBtn, &AGuPageContainerController::zhenGuClick}};
    for (const auto& [item, action] : actions) {
        if (item)
            connect(item, &QVButton::clicked, this, [this, item, action] { (this->*action)(item); });
    }
    if (m.fenshiBtn)
        m.fenshiBtn->setIsSelected(true);
}

void AGuPageContainerController::initAllView()
{
    placeHeader();
    makeCharts(IntradayInstanceId);
    makeStateBars();
    if (FenShiCurveStateViewController* bar = fenShiStateControlVC())
        bar->setIndexControlBlock(indexControlBlockForChart(this, &AGuPageContainerController::fenshiView));
    if (KLineCurveStateControlViewController* bar = kLineStateControlVC()) {
        bar->setIndexControlBlock(indexControlBlockForChart(this, &AGuPageContainerController::klineView));
        bar->setEx_rightControlBlock(exRightControlBlockForContainer(this, &AGuPageContainerController::switchEX_RightState,
                                                                     &AGuPageContainerController::EX_RightSubMenuClick));
    }
    placeSwitchBar();
    placeBottomPane();
    if (stockCode().isNull() || market().isNull()) {
        setStockCode(u""_s);
        setMarket(u""_s);
    }
    placeRightColumnPanels();
    if (PageTopPanel* panel = topPanel()) {
        if (QWidget* table = panel->statisticsTable())
            table->setToolTip(PageContainerPanes::statisticsToolTip(false));
        const QPointer<AGuPageContainerController> self(this);
        panel->setStatisticsClickAction([self] {
            if (self)
                self->panKouStateFrameChanged();
        });
        panel->setMyOpenURLBlock([self](const QString&) {
            if (self)
                self->openForumPage();
        });
    }
    showBottomToggleFace();
    fenshiClick(m_menu.fenshiBtn);
    setSelectedItem(m_menu.fenshiBtn);
}

void AGuPageContainerController::installF9Monitor()
{
    if (m_f9Event || !qApp)
        return;
    m_f9Event = new F9KeyMonitor(this);
    qApp->installEventFilter(m_f9Event);
}

void AGuPageContainerController::viewDidDisappear()
{
    deleteOrderAGuVC();
}

// ---- Menu and modes

void AGuPageContainerController::setSelectedItem(QObject* item)
{
    const AGuMenuOutlets& m = menu();
    for (QVButton* each : {m.fenshiBtn.data(), m.riKBtn.data(), m.sixtyMinute.data(), m.thirtyMinute.data(),
                           m.geguZiliaoBtn.data(), m.zhenGuBtn.data(), m.cycleSelectBtn.data()}) {
        if (each)
            each->setIsSelected(each == item);
    }
}

bool AGuPageContainerController::isSelected(const QVButton* item) const
{
    return item && item->isSelected();
}

bool AGuPageContainerController::isKLineMode() const
{
    return isSelected(m_menu.riKBtn) || isSelected(m_menu.sixtyMinute) || isSelected(m_menu.thirtyMinute) ||
           isSelected(m_menu.cycleSelectBtn);
}

bool AGuPageContainerController::isWebMode() const
{
    return isSelected(m_menu.geguZiliaoBtn) || isSelected(m_menu.zhenGuBtn);
}

void AGuPageContainerController::fenshiClick(QObject* sender)
{
    notificationCenter().post(AppNotification::closeHistoryFSNotification);
    setFenShiKLineIndexStateControlViewHidden(false);
    if (FenShiCurveStateViewController* bar = fenShiStateControlVC())
        resetFenShiKLineStateControlView(bar->view());
    setViewForFKTitleHidden(false);
    if (PageKLineChart* kline = klineView()) {
        kline->deleteOrder();
        dataService().removeObjectFromMapTable(kline->dataRequester());
    }
    setSelectedItem(sender);
    if (PageIntradayChart* intraday = fenshiView())
        intraday->chartView()->show();
    if (PageKLineChart* kline = klineView())
        kline->chartView()->hide();
    const FamilyPageOutlets& o = outlets();
    if (o.showAndHideRightBtn && o.showAndHideRightBtn->isHidden())
        changeFrameFromGeGuZiLiao();
    if (PageChartHeader* header = fenShiTitleView())
        header->headerView()->show();
    changeFKTitleState();
    if (m_webWidget)
        m_webWidget->hide();
    reloadIntradayChart();
}

void AGuPageContainerController::resetFenShiKLineStateControlView(QWidget* control)
{
    QWidget* strip = outlets().fenShiKLineStateControlView;
    if (!control || !strip || control->parentWidget() == strip)
        return;
    for (QObject* child : strip->children()) {
        if (auto* view = qobject_cast<QWidget*>(child))
            view->setParent(nullptr);
    }
    AutoresizingMask::fill(control, strip);
}

void AGuPageContainerController::changeFKTitleState()
{
    PageChartHeader* header = fenShiTitleView();
    if (!header)
        return;
    if (isSelected(m_menu.fenshiBtn)) {
        if (rightDeltaX() > 0)
            header->showLinesType();
        else
            header->showPriceTitle();
    } else if (isKLineMode()) {
        header->showStockAndName();
    }
}

// ---- Page update

void AGuPageContainerController::changeViewStateToGeGu()
{
    if (m_menu.zhenGuBtn)
        m_menu.zhenGuBtn->show();
    FamilyPageContainerController::changeViewStateToGeGu();
}

void AGuPageContainerController::updateMainDataWithSecondMenuState()
{
    if (isSelected(m_menu.fenshiBtn))
        reloadIntradayChart();
    else if (isKLineMode()) {
        upDateKLineView();
    }
}

// The identity is kept only for the stock shown: another stock's would title the K-line chart
// with the wrong name at the next switch.
void AGuPageContainerController::updateFenShiKLineTitle(const Notification& notification)
{
    const QVariantList arrays = notification.object.toList();
    const QVariantList identity = arrays.value(0).toList();
    if (identity.value(1).toString() != stockCode())
        return;
    takeTitleData(identity);
    if (PageChartHeader* header = fenShiTitleView()) {
        header->setMarket(market());
        header->reloadStockNameAndTypeData(identity);
        header->reloadPriceTitleView(arrays.value(1).toList());
    }
}

// ---- Forum and web pages

void AGuPageContainerController::openForumPage()
{
    notificationCenter().post(AppNotification::closeHistoryFSNotification);
    if (!m_aGuWebViewWC) {
        if (m_parts.makeWebWindow) {
            m_aGuWebViewWC = m_parts.makeWebWindow(this);
        } else if (WebModule* web = WebModule::shared()) {
            m_aGuWebViewWC = web->createWebWindow(&notificationCenter(), WebLinkPolicy(), this);
        }
    }
    if (!m_aGuWebViewWC)
        return;
    const Endpoints& endpoints = m_parts.endpoints ? *m_parts.endpoints : Endpoints::sharedInstance();
    m_aGuWebViewWC->showWindow();
    m_aGuWebViewWC->requestURLWithString(endpoints.forumHost() + ForumPath +
                                         QString::fromLatin1(QUrl::toPercentEncoding(stockCode())));
}

EmbeddedWebView* AGuPageContainerController::webViewForGeGu()
{
    if (m_webWidget)
        return m_webViewForGeGu;
    QWidget* holder = outlets().viewForWebView;
    const FamilyPageChildren& children = childFactory();
    if (!holder || !children.makeWebView)
        return nullptr;
    m_webViewForGeGu = children.makeWebView(holder);
    if (!m_webViewForGeGu)
        return nullptr;
    m_webWidget = m_webViewForGeGu->webWidget();
    m_webWidget->setGeometry(holder->rect());
    AutoresizingMask::set(m_webWidget, AutoresizingMask::FillParent);
    m_webViewForGeGu->setNewWindowHandler([this](const QUrl& address) { openNewWindowInBrowser(address); });
    return m_webViewForGeGu;
}

// A page's new window opens in the system browser; nothing is made here.
void AGuPageContainerController::openNewWindowInBrowser(const QUrl& address)
{
    WebLinkPolicy().openNewWindow(address);
}

// ---- Chart modes, cycles, ex-rights, keys and gestures: with the chart modes.

void AGuPageContainerController::kLineClick(QObject* sender)
{
    Q_UNUSED(sender);
}

void AGuPageContainerController::geguClick(QObject* sender)
{
    Q_UNUSED(sender);
}

void AGuPageContainerController::zhenGuClick(QObject* sender)
{
    Q_UNUSED(sender);
}

void AGuPageContainerController::showOrHideExRightBtn() {}
void AGuPageContainerController::switchEX_RightState() {}
void AGuPageContainerController::EX_RightSubMenuClick() {}

QVButton* AGuPageContainerController::companyProfileButton() const
{
    return m_menu.geguZiliaoBtn;
}

bool AGuPageContainerController::keyDownInMainWindow(QKeyEvent* event)
{
    Q_UNUSED(event);
    return false;
}

bool AGuPageContainerController::ESCKeyDown()
{
    return false;
}

void AGuPageContainerController::switchFenShiKLine() {}
void AGuPageContainerController::switchKLineCycle() {}
void AGuPageContainerController::upArrowKeyDown() {}
void AGuPageContainerController::downArrowKeyDown() {}
void AGuPageContainerController::leftArrowKeyDown() {}
void AGuPageContainerController::rightArrowKeyDown() {}
void AGuPageContainerController::shortcutKeyToQianFuQuan() {}
void AGuPageContainerController::shortcutKeyToHouFuQuan() {}

void AGuPageContainerController::passScrollingToGeGuWithEvent(const PageInputEvent& event)
{
    Q_UNUSED(event);
}

void AGuPageContainerController::passMagnifyToGeGuWithEvent(const PageInputEvent& event)
{
    Q_UNUSED(event);
}
