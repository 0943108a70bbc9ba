// The start-up steps and the forum page of FamilyPageContainerController that every family
// shares.
#include "FamilyPageContainerController.h"

#include "ChartStateBarBlocks.h"
#include "PageChartHeader.h"
#include "PageNewsList.h"
#include "PageTopPanel.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVEventControlBaseView.h"
#include "GUI_Layer/Drawing/FenShiTitleView.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/RelativeNewsViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/FenShiCurveStateViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "GUI_Layer/WindowController/WebLinkPolicy.h"
#include "GUI_Layer/WindowController/WebWindow.h"
#include "Platform/Endpoints.h"
#include "Platform/Notification.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WebModule.h"
#include "Public/AppNotifications.h"
#include "Platform/InjectedOrShared.h"

#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// openForumPage appends the percent-encoded stock code after `code=`.
const QString ForumPath = u"/group/theory/stock/?code="_s;

} // namespace

FamilyPageChildren FamilyPageContainerController::familyProgramChildren()
{
    // Building the set creates no child. Each factory makes a new child only when a start-up step
    // calls it.
    FamilyPageChildren children;
    children.makeHeader = [] { return std::make_unique<FenShiTitleView>(); };
    children.makeIntradayChart = [] { return new FenshiGraphView; };
    children.makeKLineChart = [] { return new KlineGraphView; };
    children.makeIntradayStateBar = [] { return std::make_unique<FenShiCurveStateViewController>(); };
    children.makeKLineStateBar = [] { return std::make_unique<KLineCurveStateControlViewController>(); };
    children.makeNewsList = [] { return std::make_unique<RelativeNewsViewController>(); };
    children.makeHolder = [] { return std::make_unique<RightCustomViewController>(); };
    children.makeWebView = [](QWidget* parent) -> EmbeddedWebView* {
        // Without a shared web module both web factories return null, and openForumPage then
        // stops.
        WebModule* web = WebModule::shared();
        return web ? web->createEmbeddedWebView(parent) : nullptr;
    };
    // The web module loads with the first forum page, never with the container.
    children.makeWebWindow = [](QObject* parent, NotificationCenter* center) -> WebWindow* {
        WebModule* web = WebModule::shared();
        return web ? web->createWebWindow(center, WebLinkPolicy(), parent) : nullptr;
    };
    return children;
}

void FamilyPageContainerController::initSelfObjects()
{
    const FamilyPageOutlets& o = outlets();
    // Both side toggles start with the "collapse" tool tips. In the pane model a right toggle that
    // points right means the column is shown.
    setToggleImage(o.showAndHideLeftBtn, u"switchleft"_s, u"收起左侧栏"_s);
    setToggleImage(o.showAndHideRightBtn, u"switchright"_s, u"收起右侧栏"_s);
    if (o.showAndHideLeftBtn)
        connect(o.showAndHideLeftBtn, &QPushButton::clicked, this, [this] { showAndHideLeftClick(sender()); });
    if (o.showAndHideRightBtn)
        connect(o.showAndHideRightBtn, &QPushButton::clicked, this, [this] { showAndHideRightClick(sender()); });
    // The right column swings by the width of the holder's bottom view. If that outlet is missing
    // the delta is 0, and toggling moves nothing.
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

void FamilyPageContainerController::initChartChildren(int intradayInstanceId)
{
    placeHeader();
    makeCharts(intradayInstanceId);
    makeStateBars();
    // Each state bar gets its blocks only after makeStateBars, and a bar that is null is skipped.
    if (FenShiCurveStateViewController* bar = fenShiStateControlVC())
        bar->setIndexControlBlock(indexControlBlockForChart(this, &FamilyPageContainerController::fenshiView));
    if (KLineCurveStateControlViewController* bar = kLineStateControlVC()) {
        bar->setIndexControlBlock(indexControlBlockForChart(this, &FamilyPageContainerController::klineView));
        if (hasExRights())
            bar->setEx_rightControlBlock(exRightControlBlockForContainer(this, &FamilyPageContainerController::switchEX_RightState,
                                                                         &FamilyPageContainerController::EX_RightSubMenuClick));
    }
    // If either value is null, both are set together, so the code and the market never hold a
    // value without each other.
    if (startsWithEmptyStock() && (stockCode().isNull() || market().isNull())) {
        setStockCode(u""_s);
        setMarket(u""_s);
    }
}

void FamilyPageContainerController::initFamilyChildren(int intradayInstanceId)
{
    initChartChildren(intradayInstanceId);
    placeSwitchBar();
    // This is read before placeBottomPane, so hideRightView applies only to a news list made by
    // this call.
    const bool newsListIsNew = !relativeNewsVC();
    placeBottomPane();
    if (PageNewsList* news = relativeNewsVC(); news && newsListIsNew && hidesNewsListRightView())
        news->hideRightView();
    // Only a new top panel starts collapsed; a panel the user expanded keeps its tool tip.
    const bool topPanelIsNew = !topPanel();
    // The new-panel check is made before this call, which can create the panel.
    placeRightColumnPanels();
    if (topPanelIsNew)
        connectTopPanel();
    // The bottom toggle's face is set from the pane's height before the first chart shows.
    showBottomToggleFace();
    // Start-up always ends on the intraday chart, with its menu item selected.
    fenshiClick(menu().fenshiBtn);
    setSelectedItem(menu().fenshiBtn);
}

void FamilyPageContainerController::connectTopPanel()
{
    PageTopPanel* panel = topPanel();
    if (!panel)
        return;
    if (QWidget* table = panel->statisticsTable())
        table->setToolTip(PageContainerPanes::statisticsToolTip(false));
    const QPointer<FamilyPageContainerController> self(this);
    // The actions hold a guarded pointer, so a click after the controller is gone does nothing.
    panel->setStatisticsClickAction([self] {
        if (self)
            self->panKouStateFrameChanged();
    });
    if (!opensForumPage())
        return;
    // The address passed in is not used; the forum address is built from the stock code.
    panel->setMyOpenURLBlock([self](const QString&) {
        if (self)
            self->openForumPage();
    });
}

// The code is read at the click and percent-encoded, so that no code ends the query early.
void FamilyPageContainerController::openForumPage()
{
    notificationCenter().post(AppNotification::closeHistoryFSNotification);
    // The window is made at the first forum click and reused after that. A failed factory leaves
    // it null, and the click does nothing.
    if (!m_forumWindow && m_children.makeWebWindow)
        m_forumWindow = m_children.makeWebWindow(this, &notificationCenter());
    if (!m_forumWindow)
        return;
    const Endpoints& endpoints = injectedOrShared(m_endpoints, &Endpoints::sharedInstance);
    m_forumWindow->showWindow();
    // For example, the code 600000 gives the forum host followed by
    // /group/theory/stock/?code=600000.
    m_forumWindow->requestURLWithString(endpoints.forumHost() + ForumPath +
                                        QString::fromLatin1(QUrl::toPercentEncoding(stockCode())));
}

WebWindow* FamilyPageContainerController::forumWindow() const
{
    return m_forumWindow;
}

void FamilyPageContainerController::interdictWheelOverWebPage()
{
    // Only a holder of that class blocks its events; any other holder is left as it is.
    if (auto* holder = qobject_cast<QVEventControlBaseView*>(m_outlets.viewForWebView))
        holder->setInterdictAllEvent(true);
}

void FamilyPageContainerController::setUpdateSelfStockButtonEnabled(bool enabled)
{
    if (m_topPanel && m_topPanel->updateSelfStockBtn())
        m_topPanel->updateSelfStockBtn()->setEnabled(enabled);
}

// The identity is kept only for the stock shown: another stock's would title the K-line chart
// with the wrong name at the next switch.
void FamilyPageContainerController::updateFenShiKLineTitle(const Notification& notification)
{
    // The first item of the object is the identity list, whose second item is the code; the second
    // item holds the price values. Missing items read as empty.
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
