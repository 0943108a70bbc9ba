#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "GUI_Layer/WindowController/QVKLineSettingWindowController.h"
#include "Platform/UserDefaults.h"
#include "Public/SelfStockStore.h"

KlineGraphView::KlineGraphView(QWidget* parent, MacDataService* dataService, QuoteLoginService* login,
                               TimerFactory* timers, SelfStockStore* selfStock, ModalRunner* modalRunner)
    : QVBaseView(parent)
    , m_selfStock(selfStock ? selfStock : &SelfStockStore::sharedInstance())
    , m_modalRunner(modalRunner)
    , m_requests(this, this, dataService, login, timers)
{
    setMouseTracking(true);
    setInstanceId(QuoteInstanceIds::KLineDefault);
    const QVariant exRight = UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("ExRightType"));
    if (exRight.isValid())
        setExRightStateStr(exRight.toString());
}

KlineGraphView::~KlineGraphView()
{
    // Before anything it reports to goes.
    m_kLineSettingWC.reset();
    resetPlotItem(nullptr);
}

// ---- Requests ----------------------------------------------------------------------

void KlineGraphView::resetProperties()
{
    m_currentLevel = DefaultLevel;
    m_accumulateStepSize = 1;
    m_requests.resetProperties();
    if (m_plotItem)
        m_plotItem->resetProperties();
}

void KlineGraphView::requestData(std::uint64_t cycle)
{
    m_currentLevel = DefaultLevel;
    m_accumulateStepSize = 1;
    if (m_plotItem)
        m_plotItem->resetProperties();
    m_requests.requestData(cycle);
}

void KlineGraphView::requestExRight(std::uint64_t cycle)
{
    // The bars loaded as the last curves handed them over (10 before any).
    const double loaded = m_plotItem ? m_plotItem->xxias_length() : 0;
    if (m_plotItem)
        m_plotItem->setStart(m_plotItem->start() + m_plotItem->moveCount());
    m_requests.requestExRight(cycle, loaded >= 1 ? std::uint64_t(loaded) : 0);
}

void KlineGraphView::setTitleDataArray(const QVariantList& titles)
{
    if (titles == m_titleDataArray)
        return;
    m_titleDataArray = titles;
    if (!m_plotItem)
        return;
    m_plotItem->setTitleDataArray(titles);
    m_plotItem->initOHLCTitle(nullptr);
}

// ---- Replies -----------------------------------------------------------------------

void KlineGraphView::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    m_requests.receiveStuffData(model);
}

void KlineGraphView::failToReceiveStuffData(long failedInstance)
{
    m_requests.failToReceiveStuffData(failedInstance);
}

bool KlineGraphView::isScrolledAway() const
{
    return m_plotItem && m_plotItem->moveCount() != 0;
}

void KlineGraphView::barsDidChange()
{
    makeCurves();
    calculateKLinePlotItemState();
    if (m_plotItem)
        m_plotItem->reloadData();
    m_postsFrameChanges = true;
}

void KlineGraphView::barsDidEmpty()
{
    redraw();
}

// ---- Plot item ---------------------------------------------------------------------

void KlineGraphView::installPlotItem(std::unique_ptr<KLinePlotItem> item)
{
    if (!item)
        item = std::make_unique<KLinePlotItem>();
    item->setShowCrossLine(m_showCrossLine);
    item->setShowFloatBox(m_showFloatBox);
    item->setDisableAllSettingBtn(m_disableKLineSettingBtn);
    item->setDisableAllIndexTitle(m_disableKLineIndexTitle);
    item->setTitleDataArray(m_titleDataArray);
    item->setKLineCycleType(currentKLineCycleType());
    item->setYstepCount(7);
    item->setQuotaSapLineCount(4);
    resetPlotItem(std::move(item));
    m_plotItem->setCurvesMArray(m_curvesMArray);
    if (!m_disableKLineSettingBtn)
        addActionForSettingBtns();
    const quint64 theme = QVThemeManager::currentThemeType();
    if (theme == QVThemeManager::White)
        m_plotItem->resetThemeToWhite();
    else if (theme == QVThemeManager::Black)
        m_plotItem->resetThemeToBlack();
    addMyTrackingArea();
}

void KlineGraphView::resetPlotItem(std::unique_ptr<KLinePlotItem> item)
{
    if (item.get() == m_plotItem.get())
        return;
    if (m_plotItem)
        m_plotItem->killGraph();
    m_plotItem = std::move(item);
    if (!m_plotItem)
        return;
    m_plotItem->renderInView(this, std::nullopt, true);
    m_plotItem->setCurvePosition(2, true);
    m_isIndexGraphHidden = true;
}

void KlineGraphView::KLineViewFrameDidChanged()
{
    if (!m_plotItem)
        return;
    calculateKLinePlotItemState();
    m_plotItem->reloadData();
}

void KlineGraphView::resetThemeToWhite()
{
    if (m_plotItem)
        m_plotItem->resetThemeToWhite();
}

void KlineGraphView::resetThemeToBlack()
{
    if (m_plotItem)
        m_plotItem->resetThemeToBlack();
}

void KlineGraphView::showEvent(QShowEvent* event)
{
    QVBaseView::showEvent(event);
    if (!m_plotItem)
        installPlotItem();
}

void KlineGraphView::resizeEvent(QResizeEvent* event)
{
    QVBaseView::resizeEvent(event);
    if (m_postsFrameChanges)
        KLineViewFrameDidChanged();
}
