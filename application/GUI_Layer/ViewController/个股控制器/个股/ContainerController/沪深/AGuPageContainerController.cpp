/*
 * Builds the A-share page container on the family base. The program's children swap in the A-share
 * related quotes, quote panel and tick list, and start-up makes every family child under the
 * A-share intraday id. viewDidLoad runs the base's start-up and then installs, once, an
 * application-wide key filter that turns each F9 press into a click on the menu's diagnosis
 * button. Switching to the single-stock view shows that button before the base changes state.
 * Leaving the screen cancels the pushes through deleteOrderAGuVC.
 */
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

namespace {

// A static object registers this class's factory under its class name while the program's statics
// are initialised.
const PageContainerRegistrar registrar{"AGuPageContainerController",
                                       PageContainerRegistry::factoryOf<AGuPageContainerController>()};

// The code is passed through KeyCodeTable; when the table gives no Qt key, m_f9 stays empty and
// the monitor never fires.
constexpr quint16 F9KeyCode = 101;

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
        // Returning false lets the press go on to its receiver, so the monitor never eats a key.
        // Once the container is gone the QPointer reads null and the filter does nothing.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_container)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // One press is recognised by its address and its timestamp together. A later press that
        // lands at the same address still has a new timestamp, so it counts again.
        if (!m_f9 || key->key() != *m_f9 || (key == m_lastEvent && key->timestamp() == m_lastTimestamp))
            return false;
        m_lastEvent = key;
        m_lastTimestamp = key->timestamp();
        // The F9 path is the same as a click on the diagnosis button, with that button as the
        // sender.
        m_container->zhenGuClick(m_container->menu().zhenGuBtn);
        return false;
    }

private:
    QPointer<AGuPageContainerController> m_container;
    std::optional<Qt::Key> m_f9;
    const QKeyEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
};

} // namespace

// No child is listed as lacking, unlike the HK and US pages, which drop related quotes and the
// forum window.
AGuPageContainerController::AGuPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::SingleStock, parts, &programChildren,
                                    {}, parent, center)
{
}

// The base stops the observations; the F9 monitor goes here.
AGuPageContainerController::~AGuPageContainerController()
{
    // The monitor is made with new and no Qt parent, so the container owns it and frees it here.
    delete m_f9Event;
}

FamilyPageChildren AGuPageContainerController::programChildren()
{
    // Starts from the family's defaults and replaces only the three A-share makers.
    FamilyPageChildren children = familyProgramChildren();
    children.makeRelatedQuotes = [] { return std::make_unique<GuanLianBaoJiaoViewController>(); };
    children.makeTopPanel = [] { return std::make_unique<SingleStockRightTopViewController>(); };
    children.makeTickList = [] { return std::make_unique<SingleStockRightBottomViewController>(); };
    return children;
}

// ---- Start-up

// The web view comes with the first page (the web module loads then); its delegate is set as
// it is made.
void AGuPageContainerController::viewDidLoad()
{
    FamilyPageContainerController::viewDidLoad();
    // The install comes after the base's start-up, so the menu's diagnosis button already exists
    // when F9 first fires.
    installF9Monitor();
}

void AGuPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
}

void AGuPageContainerController::installF9Monitor()
{
    // This guard installs the monitor at most once. With no application object there is nothing to
    // filter yet.
    if (m_f9Event || !qApp)
        return;
    m_f9Event = new F9KeyMonitor(this);
    qApp->installEventFilter(m_f9Event);
}

void AGuPageContainerController::viewDidDisappear()
{
    deleteOrderAGuVC();
}

// ---- Page update

void AGuPageContainerController::changeViewStateToGeGu()
{
    // The diagnosis button is shown before the base switches the view; without a menu button this
    // step is skipped.
    if (QVButton* diagnosis = menu().zhenGuBtn)
        diagnosis->show();
    FamilyPageContainerController::changeViewStateToGeGu();
}
