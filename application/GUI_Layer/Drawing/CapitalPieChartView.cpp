#include "GUI_Layer/Drawing/CapitalPieChartView.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/PushSubscriptionHolders.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/CapitalPieChart.h"
#include "GUI_Layer/Drawing/CapitalPieViewModel.h"
#include "Platform/ChartGraph.h"
#include "Public/QVTools.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace {

constexpr double RequestTimeout = 10.0;
constexpr int CapitalFlowRequestType = 14;
constexpr long Snapshot = QuoteInstanceIds::CapitalFlowSnapshot;
constexpr long Push = QuoteInstanceIds::CapitalFlowPush;

CurveObject figuresCurve(const QString& identifier, CurveObject::CurveType type, std::int64_t position,
                         const CapitalPieViewModel::Figures& figures)
{
    CurveObject curve;
    curve.setCurveIdentifier(identifier);
    curve.setCurveType(type);
    curve.setCurvePosition(position);
    curve.setCurveData(figures.value_or(std::vector<double>()));
    return curve;
}

} // namespace

CapitalPieChartView::CapitalPieChartView(QWidget* parent, MacDataService* dataService)
    : QVBaseView(parent)
    , m_dataService(dataService ? dataService : &MacDataService::sharedInstance())
{
    setBackgroundColor(Qt::transparent);
    setMouseTracking(true);
}

CapitalPieChartView::~CapitalPieChartView()
{
    // A reply or push arriving later must not reach this view.
    m_dataService->removeObjectFromMapTable(this);
    PushSubscriptionHolders::sharedInstance().forget(this);
    resetPlotItem(nullptr);
}

// ---- Requests ----------------------------------------------------------------------

bool CapitalPieChartView::canRequest() const
{
    return QVTools::isSafeRequestValue(m_stockCode) && QVTools::isSafeRequestValue(m_market);
}

void CapitalPieChartView::write(const QString& text, long instance)
{
    m_dataService->writeTextData(text, RequestTimeout, this, instance);
}

void CapitalPieChartView::requestData()
{
    if (!canRequest())
        return;
    setInstanceId(Snapshot);
    write(QStringLiteral("id=30&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=%4")
              .arg(QString::number(Snapshot), m_stockCode, m_market,
                   QVTools::createDataTypeWithRequestType(CapitalFlowRequestType, m_market)),
          Snapshot);
}

void CapitalPieChartView::order()
{
    if (!canRequest())
        return;
    PushSubscriptionHolders::sharedInstance().hold(m_dataService, this, Push, m_market + m_stockCode);
    // Registered under the request id, which pushes carry as their packet type.
    write(QStringLiteral("id=%1&instance=%2&zipversion=3&action=add&codelist=%3&market=%4&datatype=%5")
              .arg(QString::number(Push), QString::number(QuoteInstanceIds::CapitalFlowPushAdd), m_stockCode,
                   m_market, QVTools::createDataTypeWithRequestType(CapitalFlowRequestType, m_market)),
          Push);
}

// Another pie on the same stock keeps its pushes.
void CapitalPieChartView::deleteOrder()
{
    if (!canRequest()
        || !PushSubscriptionHolders::sharedInstance().release(m_dataService, this, Push, m_market + m_stockCode))
        return;
    write(QStringLiteral("id=%1&instance=%2&zipversion=3&action=delete&codelist=%3&market=%4")
              .arg(QString::number(Push), QString::number(QuoteInstanceIds::CapitalFlowPushDelete), m_stockCode,
                   m_market),
          QuoteInstanceIds::CapitalFlowPushDelete);
}

// ---- Replies -----------------------------------------------------------------------

bool CapitalPieChartView::isOwnStock(const PCDBFileDataModel& reply) const
{
    if (reply.arrBody().isEmpty())
        return false;
    const QuoteValue* key = reply.arrBody().first().get(QuoteDataTypeIds::StockKey);
    // The server pads keys with NULs.
    return key && key->toText().section(QChar(0), 0, 0) == m_market + m_stockCode;
}

void CapitalPieChartView::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* reply = dynamic_cast<const PCDBFileDataModel*>(model.get());
    if (!reply || !isOwnStock(*reply))
        return;
    const bool pushed = reply->head() && reply->head()->packetType() == Push;
    processCurveData(*reply, pushed ? Push : instanceId());
}

void CapitalPieChartView::processCurveData(const PCDBFileDataModel& reply, long packetType)
{
    if (!isOwnStock(reply) || (packetType != Push && packetType != instanceId()))
        return;
    if (!m_viewModel)
        m_viewModel = std::make_unique<CapitalPieViewModel>();
    m_viewModel->initDataModel(reply);
    redraw();
}

void CapitalPieChartView::failToReceiveStuffData(long instanceId)
{
    if (instanceId != Snapshot)
        return;
    m_viewModel = std::make_unique<CapitalPieViewModel>();
    redraw();
}

void CapitalPieChartView::redraw()
{
    makeCurves();
    if (!m_plotItem)
        return;
    m_plotItem->displayVolumSubViews();
    m_plotItem->reloadData();
}

void CapitalPieChartView::makeCurves()
{
    if (!m_plotItem)
        return;
    const CapitalPieViewModel::Figures none;
    const CapitalPieViewModel::Figures& slices = m_viewModel ? m_viewModel->captialDataModel() : none;
    const CapitalPieViewModel::Figures& nets = m_viewModel ? m_viewModel->jinDanModel() : none;
    m_plotItem->setCurvesMArray({figuresCurve(QStringLiteral("zijin_data_plot"), CurveObject::CurveType::Pie, 0, slices),
                                 figuresCurve(QStringLiteral("volume_zijin_data_plot"), CurveObject::CurveType::Bar, 1,
                                              nets)});
    m_plotItem->setMarket(m_market);
}

// ---- Drawing item ------------------------------------------------------------------

void CapitalPieChartView::resetPlotItem(std::unique_ptr<CapitalPieChart> plotItem)
{
    if (plotItem.get() == m_plotItem.get())
        return;
    if (m_plotItem)
        m_plotItem->killGraph();
    m_plotItem = std::move(plotItem);
    if (m_plotItem)
        m_plotItem->renderInView(this, currentTheme(), true);
}

void CapitalPieChartView::installPlotItem()
{
    resetPlotItem(std::make_unique<CapitalPieChart>());
    applyCurrentTheme();
    m_viewModel = std::make_unique<CapitalPieViewModel>();
    addMyTrackingArea();
}

void CapitalPieChartView::applyCurrentTheme()
{
    const quint64 theme = QVThemeManager::currentThemeType();
    if (theme == QVThemeManager::White)
        resetThemeToWhite();
    else if (theme == QVThemeManager::Black)
        resetThemeToBlack();
}

// The chart surfaces take the pointer before this view sees it: their moves come here
// through a filter.
void CapitalPieChartView::addMyTrackingArea()
{
    for (const std::unique_ptr<ChartGraph>& graph : m_plotItem->graphs()) {
        graph->widget()->installEventFilter(this);
        graph->widget()->setMouseTracking(true);
    }
}

void CapitalPieChartView::resetThemeToWhite()
{
    if (m_plotItem)
        m_plotItem->resetThemeToWhite();
}

void CapitalPieChartView::resetThemeToBlack()
{
    if (m_plotItem)
        m_plotItem->resetThemeToBlack();
}

// ---- Events ------------------------------------------------------------------------

void CapitalPieChartView::showEvent(QShowEvent* event)
{
    QVBaseView::showEvent(event);
    if (!m_plotItem)
        installPlotItem();
}

void CapitalPieChartView::resizeEvent(QResizeEvent* event)
{
    QVBaseView::resizeEvent(event);
    if (!m_plotItem || event->size() == event->oldSize())
        return;
    m_plotItem->renderInView(this, currentTheme(), true);
    applyCurrentTheme();
    addMyTrackingArea();
    redraw();
}

bool CapitalPieChartView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && m_plotItem)
        m_plotItem->mouseMovedEvent(static_cast<QMouseEvent*>(event));
    return QVBaseView::eventFilter(watched, event);
}

void CapitalPieChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_plotItem)
        m_plotItem->mouseMovedEvent(event);
}

void CapitalPieChartView::leaveEvent(QEvent* event)
{
    if (m_plotItem)
        m_plotItem->mouseExitedEvent(event);
}
