/*
 * Drives one intraday chart: it asks the quote service for a stock's snapshot and its day's
 * minutes, passes the replies to a FenShiViewModel, and turns the model's series into curve
 * objects for a FenshiPlotItem. Each request carries an instance number. Snapshot replies come
 * back on twice the view's instance id, and the day's minutes come back on the id itself. Pushes
 * are recognised by their packet type. After each reply for today's minutes, the view subscribes
 * to pushes, and each push is merged into the model before the curves are rebuilt. The plot item
 * is created on first show, and presses on its graph widgets reach this view through an event
 * filter.
 */
#include "GUI_Layer/Drawing/FenshiGraphView.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/PushSubscriptionHolders.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/FenShiViewModel.h"
#include "GUI_Layer/Drawing/FenshiPlotItem.h"
#include "Platform/ChartGraph.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"
#include "GUI_Layer/Drawing/ChartContextMenu.h"
#include "Public/SelfStockStore.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace {

namespace Id = QuoteDataTypeIds;

// Passed with every request sent through write().
constexpr double RequestTimeout = 10.0;
// Serves both as the subscription id in the add and delete texts and as the packet type by which
// receiveStuffData tells a push from a reply.
constexpr long PushRequest = QuoteInstanceIds::IntradayPush;
// The same identifier is used for the curve, for the context-menu toggle and for the Tab key, so
// all three act on one curve.
const QString AverageCurve = QStringLiteral("average_data_plot");
const QColor AverageColour(255, 179, 0);
const QColor PriceColour(0, 150, 255);

// Markets whose first pushed minute may start a fresh day.
const QStringList FirstPushMarkets = {QStringLiteral("UIFF"), QStringLiteral("UHKI"), QStringLiteral("UHKG"),
                                      QStringLiteral("UHKM"), QStringLiteral("UFII"), QStringLiteral("UNQS"),
                                      QStringLiteral("UNYN"), QStringLiteral("UNQQ"), QStringLiteral("UNYA")};

// Both a missing value and the service's no-value mark count as absent.
bool isValue(const std::optional<double>& value)
{
    return value && *value != Id::NoValue;
}

// Returns nullopt only when the record lacks the field; any value it holds is read as a double.
std::optional<double> numberOf(const QuoteRecord& record, std::uint32_t id)
{
    const QuoteValue* value = record.get(id);
    return value ? std::optional(value->toDouble()) : std::nullopt;
}

// A stock key as the server sends it: the text before any padding NUL.
QString keyOf(const QuoteValue* value)
{
    // Keeps the text up to the first NUL, so a padded key such as "UXXX123\0\0" compares equal to
    // stockKey() "UXXX123". A missing value gives the empty text.
    return value ? value->toText().section(QChar(0), 0, 0) : QString();
}

// Whole numbers below 1e15 are printed through qint64 so that they get no fraction or exponent:
// 1234567.0 gives "1234567" where the double form would give "1.23457e+06". The bound keeps the
// cast in range.
QString valueText(const QuoteValue& value)
{
    if (!value.isNumber())
        return value.toText();
    const double number = value.toDouble();
    return number == std::floor(number) && std::fabs(number) < 1e15 ? QString::number(qint64(number))
                                                                      : QString::number(number);
}

// The position selects the chart section: 0 for price and average, 1 for volume, 2 for the
// indicator section that resetPlotItem hides at first. Lines get width 1.0 and the given colour.
CurveObject lineCurve(const QString& identifier, std::int64_t position, const std::vector<CurvePoint>& points,
                      const QColor& colour)
{
    CurveObject curve;
    curve.setCurveIdentifier(identifier);
    curve.setCurveType(CurveObject::CurveType::Line);
    curve.setCurvePosition(position);
    curve.setCurveData(points);
    curve.setCurveProperty(CurveProperty{1.0f, colour, std::nullopt});
    return curve;
}

// Bars get no curve property.
CurveObject barCurve(const QString& identifier, std::int64_t position, const std::vector<CurvePoint>& points)
{
    CurveObject curve;
    curve.setCurveIdentifier(identifier);
    curve.setCurveType(CurveObject::CurveType::Bar);
    curve.setCurvePosition(position);
    curve.setCurveData(points);
    return curve;
}

} // namespace

// A null service or store falls back to the shared instance, so m_dataService and m_selfStock are
// never null.
FenshiGraphView::FenshiGraphView(QWidget* parent, MacDataService* dataService, SelfStockStore* selfStock)
    : QVBaseView(parent),
      m_dataService(dataService ? dataService : &MacDataService::sharedInstance()),
      m_selfStock(selfStock ? selfStock : &SelfStockStore::sharedInstance())
{
    // Click focus lets the Tab key reach event(), and mouse tracking delivers moves without a
    // pressed button.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

FenshiGraphView::~FenshiGraphView()
{
    // A reply or push arriving later must not reach this view.
    m_dataService->removeObjectFromMapTable(this);
    PushSubscriptionHolders::sharedInstance().forget(this);
    // Kills the current graph before the plot item is freed.
    resetPlotItem(nullptr);
}

// ---- Requests ----------------------------------------------------------------------

QString FenshiGraphView::stockKey() const
{
    // Market followed by code; this is compared with the key in each reply and is the key of the
    // push subscription.
    return m_market + m_stockCode;
}

bool FenshiGraphView::canRequest() const
{
    return QVTools::isSafeRequestValue(m_stockCode) && QVTools::isSafeRequestValue(m_market);
}

// Clears the previous day's high, low and pre-settlement so a new day cannot be scaled or centred
// with them.
void FenshiGraphView::resetDayState()
{
    m_fenShiHasData = false;
    m_zuiGao.reset();
    m_zuiDi.reset();
    m_zuoJie.reset();
}

// An instance id of 0 would make the snapshot instance (2 × id) equal the curve instance, and
// every reply would then be taken as a snapshot. The model's records are dropped, but values it
// was given earlier stay.
void FenshiGraphView::ensureViewModel()
{
    if (instanceId() == 0)
        setInstanceId(QuoteInstanceIds::IntradayDefault);
    if (!m_viewModel)
        m_viewModel = std::make_unique<FenShiViewModel>();
    m_viewModel->clearCacheData();
}

void FenshiGraphView::write(const QString& text, long instance)
{
    m_dataService->writeTextData(text, RequestTimeout, this, instance);
}

void FenshiGraphView::requestData()
{
    // The push subscription is released first and only taken again by order() once the new day's
    // records arrive. The first-push flag is re-armed so a 09:31 push can trigger one re-request.
    deleteOrder();
    resetDayState();
    m_guZhiQiHuoFirstPush = true;
    if (!canRequest())
        return;
    ensureViewModel();
    sendRequest();
}

void FenshiGraphView::sendRequest()
{
    if (!canRequest())
        return;
    // With id 7, for example, the snapshot request goes out as instance 14 and the day's minutes
    // as instance 7, matching the checks in receiveStuffData.
    const long id = instanceId();
    write(QStringLiteral("id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=5,55,8,9,45,66")
              .arg(QString::number(2 * id), m_stockCode, m_market),
          2 * id);
    write(QStringLiteral("id=3&instance=%1&zipversion=3&code=%2&market=%3&datatype=%4")
              .arg(QString::number(id), m_stockCode, m_market, QVTools::createDataTypeWithRequestType(1, m_market)),
          id);
}

// Fetches a past day's minutes. The date must be stored before traversalZuojieDatasCacheForCurrent
// runs, because that lookup matches records against it.
void FenshiGraphView::requestHistoryFenShiData(const QString& date)
{
    resetDayState();
    if (!canRequest() || !QVTools::isSafeRequestValue(date))
        return;
    ensureViewModel();
    m_historyFenshiDateString = date;
    const long id = instanceId();
    if (m_market == QLatin1String("UIFF")) {
        // The cache holds one code at a time. When it already holds this code, the pre-settlement
        // for the new date is read from it and no snapshot request is sent.
        const QString cachedCode = m_zuojieDatasCache.isEmpty() ? QString() : m_zuojieDatasCache.firstKey();
        if (cachedCode == m_stockCode) {
            m_zuoJie = traversalZuojieDatasCacheForCurrent();
            // Only a valid value is handed to the model.
            if (isValue(m_zuoJie))
                m_viewModel->setGuZhiQiHuoZuoJie(*m_zuoJie);
        } else {
            // Asks at the snapshot instance for the code's daily records; receiveSnapshot stores
            // them in the cache in PastDay mode.
            write(QStringLiteral("id=3&instance=%1&zipversion=3&code=%2&market=%3&datatype=5,66&datetime=0")
                      .arg(QString::number(2 * id), m_stockCode, m_market),
                  2 * id);
        }
    }
    write(QStringLiteral("id=3&instance=%1&zipversion=3&code=%2&market=%3&date=%4&datatype=%5")
              .arg(QString::number(id), m_stockCode, m_market, date,
                   QVTools::createDataTypeWithRequestType(1, m_market)),
          id);
}

void FenshiGraphView::order()
{
    if (!canRequest())
        return;
    // The holder is registered before the add request is written. This runs after every reply for
    // today's minutes.
    PushSubscriptionHolders::sharedInstance().hold(m_dataService, this, PushRequest, stockKey());
    write(QStringLiteral("id=%1&instance=%2&zipversion=3&action=add&codelist=%3&market=%4&datatype=%5")
              .arg(QString::number(PushRequest), QString::number(QuoteInstanceIds::ChartPushAdd), m_stockCode,
                   m_market, QVTools::createDataTypeWithRequestType(1, m_market)),
          PushRequest);
}

// Another chart on the same stock keeps its pushes.
void FenshiGraphView::deleteOrder()
{
    // When release returns false, no delete request is written.
    if (!canRequest()
        || !PushSubscriptionHolders::sharedInstance().release(m_dataService, this, PushRequest, stockKey()))
        return;
    write(QStringLiteral("id=%1&instance=%2&zipversion=3&action=delete&codelist=%3&market=%4&")
              .arg(QString::number(PushRequest), QString::number(QuoteInstanceIds::ChartPushDelete), m_stockCode,
                   m_market),
          QuoteInstanceIds::ChartPushDelete);
}

std::optional<double> FenshiGraphView::traversalZuojieDatasCacheForCurrent() const
{
    // Returns nullopt when the code is not cached, when no record's time text equals the history
    // date, or when the matching record has no pre-settlement. Otherwise it takes the first match.
    const auto records = m_zuojieDatasCache.constFind(m_stockCode);
    if (records == m_zuojieDatasCache.cend())
        return std::nullopt;
    for (const QuoteRecord& record : *records) {
        const QuoteValue* date = record.get(Id::Time);
        if (date && valueText(*date) == m_historyFenshiDateString)
            return numberOf(record, Id::PreviousSettlement);
    }
    return std::nullopt;
}

// ---- Replies -----------------------------------------------------------------------

void FenshiGraphView::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    // Replies that are not file data models, or that have no head, are ignored.
    const auto* reply = dynamic_cast<const PCDBFileDataModel*>(model.get());
    if (!reply || !reply->head())
        return;
    // The cancel registers this view under the shared 20011 too: other requesters' tables
    // reach it there and are no curve.
    const long instance = long(reply->head()->instanceId());
    // Snapshot replies are tested first and never reach curve processing.
    if (instance == 2 * long(instanceId())) {
        receiveSnapshot(*reply);
        return;
    }
    // A push is accepted whatever its instance; any other reply must carry the curve instance.
    const bool pushed = reply->head()->packetType() == std::uint32_t(PushRequest);
    if (!pushed && instance != instanceId())
        return;
    // Shows graphs that failToReceiveStuffData hid for a past day.
    if (m_currentFenShiType == PastDay && m_plotItem)
        m_plotItem->showAllGraphs();
    processCurveData(*reply, pushed ? PushRequest : instanceId());
    m_fenShiHasData = true;
}

void FenshiGraphView::receiveSnapshot(const PCDBFileDataModel& reply)
{
    // An empty body yields an empty record, so every numberOf on it returns nullopt.
    const QuoteRecord first = reply.arrBody().isEmpty() ? QuoteRecord() : reply.arrBody().first();
    // Only today's chart checks the key, so a snapshot for a stock left behind is dropped. High
    // and low are kept only there, since setPriceScale reads them only for Today.
    if (m_currentFenShiType != PastDay) {
        if (keyOf(first.get(Id::StockKey)) != stockKey())
            return;
        m_zuiGao = numberOf(first, Id::High);
        m_zuiDi = numberOf(first, Id::Low);
    }
    if (!m_viewModel)
        m_viewModel = std::make_unique<FenShiViewModel>();
    if (m_currentFenShiType == PastDay) {
        // The whole reply replaces the cache under the current code, so later dates of the same
        // code are served from it.
        m_zuojieDatasCache = {{m_stockCode, reply.arrBody()}};
        m_zuoJie = traversalZuojieDatasCacheForCurrent();
    } else {
        m_zuoJie = numberOf(first, Id::PreviousSettlement);
    }
    // Only a valid pre-settlement reaches the model and triggers a redraw.
    if (isValue(m_zuoJie)) {
        m_viewModel->setGuZhiQiHuoZuoJie(*m_zuoJie);
        redrawWithPreSettlement();
    }
    // A missing five-day volume is passed on as 0.
    m_viewModel->setFiveDayTotalVol(numberOf(first, Id::FiveDayVolume).value_or(0));
}

// An index future's day is centred on its pre-settlement: when that comes after the
// curve, the curve drawn about the previous close is drawn again.
void FenshiGraphView::redrawWithPreSettlement()
{
    const PCDBFileDataModel* day = m_viewModel->dataModel();
    // A pre-settlement that arrives before the day's records is only stored in the model, ready
    // for the pass that the day's reply starts.
    if (m_market != QLatin1String("UIFF") || !day || day->arrBody().isEmpty())
        return;
    m_viewModel->calculateFenShiData();
    makeCurves();
    if (m_plotItem)
        m_plotItem->reloadData();
}

void FenshiGraphView::failToReceiveStuffData(long failedInstance)
{
    // Only a failed curve request on a past day hides the graphs; the next accepted curve reply
    // shows them again.
    if (failedInstance == instanceId() && m_currentFenShiType == PastDay && m_plotItem)
        m_plotItem->hideAllGraphs();
}

void FenshiGraphView::processCurveData(const PCDBFileDataModel& reply, long packetType)
{
    // The key is read from the reply's extension fields, and past days skip the check.
    if (m_currentFenShiType != PastDay && keyOf(reply.dicExt().get(Id::StockKey)) != stockKey())
        return;
    if (!m_viewModel)
        m_viewModel = std::make_unique<FenShiViewModel>();
    if (packetType == instanceId()) {
        // The market is set before the pass so that times are read in the market's zone.
        m_viewModel->setMarket(m_market);
        m_viewModel->initDataModel(reply);
        makeCurves();
        if (m_plotItem)
            m_plotItem->reloadData();
        // From here on, a resize reloads the plot item.
        m_postsFrameChanges = true;
        if (m_currentFenShiType != PastDay)
            order();
        return;
    }
    // A push that triggered a re-request is not merged.
    if (packetType != PushRequest || isFirstPushReRequest(reply))
        return;
    m_viewModel->updateDataModel(reply);
    makeCurves();
    if (m_plotItem)
        m_plotItem->reloadData();
}

// The first minutes pushed to markets that open with a fresh day may still belong to the
// day before: a push of 09:31 (market time) asks for the whole day again instead.
bool FenshiGraphView::isFirstPushReRequest(const PCDBFileDataModel& push)
{
    // Checks are made only while the flag is armed, only for the listed markets, and only for a
    // non-empty push.
    if (!m_guZhiQiHuoFirstPush || !FirstPushMarkets.contains(m_market) || push.arrBody().isEmpty())
        return false;
    const std::optional<double> seconds = numberOf(push.arrBody().first(), Id::Time);
    const QString time = seconds ? getHHmmDateFromDoubleNumber(*seconds) : QString();
    // requestData sets the flag again, so it has to be cleared after that call.
    if (time == QLatin1String("0931")) {
        requestData();
        m_guZhiQiHuoFirstPush = false;
        return true;
    }
    // A later minute disarms the flag: "0945" gives 945 and clears it. "0930", or the empty text
    // (which gives 0), leaves it armed.
    if (time.toInt() > 931)
        m_guZhiQiHuoFirstPush = false;
    return false;
}

QString FenshiGraphView::getHHmmDateFromDoubleNumber(double secondsSince1970) const
{
    return FenShiViewModel::getHHmmDateFromDoubleNumber(secondsSince1970, m_market);
}

// ---- Curves ------------------------------------------------------------------------

void FenshiGraphView::makeCurves()
{
    // Every section is rebuilt from the model after each reply or push.
    makeRealTimeLineCurves();
    makeVolumeCurves();
    makeLiangBiCurves();
    makeMACDCurves();
}

void FenshiGraphView::makeRealTimeLineCurves()
{
    if (!m_viewModel)
        return;
    addCurveObject(lineCurve(AverageCurve, 0, m_viewModel->averageCurveData_FS(), AverageColour));
    addCurveObject(lineCurve(QStringLiteral("fenshi_data_plot"), 0, m_viewModel->fenShiCurveData_FS(), PriceColour));
    if (!m_plotItem)
        return;
    m_plotItem->setJinEData(m_viewModel->moneyCurveData_FS());
    // The price axis is centred on the model's base value.
    m_plotItem->setYxias_center(m_viewModel->y_lastClose_FS());
    m_plotItem->setTimeAxis(m_viewModel->timeAxis_FS());
    m_plotItem->setMarket(m_market);
    m_plotItem->setYstepCount(4);
    m_plotItem->setTimeArrayHHmm(m_viewModel->timeArray_HHmm());
    setPriceScale();
}

void FenshiGraphView::setPriceScale()
{
    const double max = m_viewModel->y_price_max_FS();
    const double min = m_viewModel->y_price_min_FS();
    // Past days use the model's range and today widens it. Any other chart type leaves the scale
    // as it was.
    if (m_currentFenShiType == PastDay) {
        m_plotItem->setYxias_max(max);
        m_plotItem->setYxias_min(min);
    } else if (m_currentFenShiType == Today) {
        // The day's high and low from the snapshot widen the range; a low of 0 is none.
        const double high = m_zuiGao.value_or(0);
        const double low = m_zuiDi.value_or(0);
        // For example, a model max of 10.5 and a snapshot high of 10.8 give 10.8, while a low of 0
        // or the no-value mark leaves the model's min.
        m_plotItem->setYxias_max(high != Id::NoValue && high > max ? high : max);
        m_plotItem->setYxias_min(low != Id::NoValue && min > low && low > 0 ? low : min);
    }
}

void FenshiGraphView::makeVolumeCurves()
{
    if (!m_viewModel)
        return;
    addCurveObject(barCurve(QStringLiteral("volume_data_plot"), 1, m_viewModel->volumeCurveData_FS()));
    if (!m_plotItem)
        return;
    m_plotItem->setQuota_yxias_max(m_viewModel->y_volume_max_FS());
    m_plotItem->setQuotaSapLineCount(4);
}

void FenshiGraphView::makeLiangBiCurves()
{
    if (!m_viewModel)
        return;
    // The volume ratio and the three MACD curves share section 2.
    addCurveObject(lineCurve(QStringLiteral("LiangBi_data_plot"), 2, m_viewModel->liangBiCurveData_FS(), PriceColour));
    if (!m_plotItem)
        return;
    m_plotItem->setIndex_liangbi_yxias_max(m_viewModel->y_liangbi_max_FS());
    m_plotItem->setIndex_liangbi_yxias_min(m_viewModel->y_liangbi_min_FS());
    m_plotItem->setIndexSapLineCount(3);
}

void FenshiGraphView::makeMACDCurves()
{
    if (!m_viewModel)
        return;
    addCurveObject(barCurve(QStringLiteral("MACD_MACD_data_plot"), 2, m_viewModel->MACD_MACD_Data()));
    addCurveObject(lineCurve(QStringLiteral("MACD_DIFF_data_plot"), 2, m_viewModel->MACD_DIFF_Data(), AverageColour));
    addCurveObject(lineCurve(QStringLiteral("MACD_DEA_data_plot"), 2, m_viewModel->MACD_DEA_Data(), PriceColour));
}

void FenshiGraphView::addCurveObject(const CurveObject& curve)
{
    // The whole list is handed to the plot item after each change.
    CurveObject::replaceInList(m_curvesMArray, curve);
    if (m_plotItem)
        m_plotItem->setCurvesMArray(m_curvesMArray);
}

// ---- Plot item ---------------------------------------------------------------------

void FenshiGraphView::resetPlotItem(std::unique_ptr<FenshiPlotItem> plotItem)
{
    // Passing the current item again does nothing, so the item is not killed while it is being
    // kept.
    if (plotItem.get() == m_plotItem.get())
        return;
    if (m_plotItem)
        m_plotItem->killGraph();
    m_plotItem = std::move(plotItem);
    if (!m_plotItem)
        return;
    m_plotItem->renderInView(this, std::nullopt, true);
    m_plotItem->setCurvePosition(2, true);
    // Section 2 starts hidden, matching the flag that setIndexViewHidden compares against.
    m_isIndexGraphHidden = true;
}

void FenshiGraphView::installPlotItem()
{
    auto item = std::make_unique<FenshiPlotItem>();
    item->setShowCrossLine(m_showCrossLine);
    item->setShowFloatBox(m_showFloatBox);
    item->setYstepCount(4);
    item->setQuotaSapLineCount(4);
    resetPlotItem(std::move(item));
    m_plotItem->setCurvesMArray(m_curvesMArray);
    const quint64 theme = QVThemeManager::currentThemeType();
    if (theme == QVThemeManager::White)
        m_plotItem->resetThemeToWhite();
    else if (theme == QVThemeManager::Black)
        m_plotItem->resetThemeToBlack();
    // A new model replaces any earlier one, so data received before the first show is not kept.
    m_viewModel = std::make_unique<FenShiViewModel>();
    addMyTrackingArea();
}

// The chart surfaces take the pointer before this view sees it: their presses, releases
// and moves come here through a filter.
void FenshiGraphView::addMyTrackingArea()
{
    // Filters every graph widget, because those widgets receive the pointer before this view does.
    for (const std::unique_ptr<ChartGraph>& graph : m_plotItem->graphs()) {
        graph->widget()->installEventFilter(this);
        graph->widget()->setMouseTracking(true);
    }
}

void FenshiGraphView::setIndexViewHidden(bool hidden)
{
    // Setting the same state again does nothing.
    if (hidden == m_isIndexGraphHidden)
        return;
    m_isIndexGraphHidden = hidden;
    if (m_plotItem)
        m_plotItem->setCurvePosition(2, hidden);
}

void FenshiGraphView::showIndexWithIdentifier(int identifier)
{
    // 0 selects the volume ratio and 1 selects MACD; other values are ignored.
    if (identifier != 0 && identifier != 1)
        return;
    if (identifier == 0) {
        // The model computes the indicator as soon as it is switched on, so its series are ready
        // when the curves are made.
        liangBiDataIsRequired();
        makeLiangBiCurves();
    } else {
        MACDDataIsRequired();
        makeMACDCurves();
    }
    if (!m_plotItem)
        return;
    if (identifier == 0)
        m_plotItem->showIndex_LiangBi();
    else
        m_plotItem->showIndex_MACD();
}

void FenshiGraphView::liangBiDataIsRequired()
{
    if (!m_viewModel)
        return;
    // One indicator is switched off before the other is switched on, so only one is required at a
    // time.
    m_viewModel->setMACDDataIsRequired(false);
    m_viewModel->setLiangBiDataIsRequired(true);
}

void FenshiGraphView::MACDDataIsRequired()
{
    if (!m_viewModel)
        return;
    m_viewModel->setLiangBiDataIsRequired(false);
    m_viewModel->setMACDDataIsRequired(true);
}

bool FenshiGraphView::isCurveHidden(const QString& identifier) const
{
    // Without a plot item a curve counts as hidden, so the menu offers to show it.
    return !m_plotItem || m_plotItem->isCurveHidden(identifier);
}

void FenshiGraphView::showCurveWithIdentifier(const QString& identifier)
{
    if (m_plotItem)
        m_plotItem->showCurveWithIdentifier(identifier);
}

void FenshiGraphView::hideCurveWithIdentifier(const QString& identifier)
{
    if (m_plotItem)
        m_plotItem->hideCurveWithIdentifier(identifier);
}

void FenshiGraphView::showOrHideAverageCurve()
{
    if (isCurveHidden(AverageCurve))
        showCurveWithIdentifier(AverageCurve);
    else
        hideCurveWithIdentifier(AverageCurve);
}

// ---- The context menu ----------------------------------------------

std::unique_ptr<QMenu> FenshiGraphView::contextMenu()
{
    // Past days get no menu, and popUp receives a null pointer.
    if (m_currentFenShiType == PastDay)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    ChartContextMenu::addSelfStockItem(*menu, *m_selfStock, stockKey());
    // These markets get only the self-stock item.
    if (m_market == QLatin1String("URFI") || m_market == QLatin1String("UFII"))
        return menu;
    // For indices the average curve carries the lead line.
    const bool index = m_market == QLatin1String("USHI") || m_market == QLatin1String("USZI");
    // The label follows the curve's current state: show when hidden, hide when shown.
    const QString verb = isCurveHidden(AverageCurve) ? QStringLiteral("显示") : QStringLiteral("隐藏");
    menu->addAction(verb + (index ? QStringLiteral("领先线") : QStringLiteral("均线")), this,
                    [this] { showOrHideAverageCurve(); });
    return menu;
}

// ---- Crosshair steps and themes ----------------------------------------------------

void FenshiGraphView::swipeCrossToLeft()
{
    if (m_plotItem)
        m_plotItem->resetFenShiCrossLinePositionToLeft(m_currentFenShiType);
}

void FenshiGraphView::swipeCrossToRight()
{
    if (m_plotItem)
        m_plotItem->resetFenShiCrossLinePositionToRight(m_currentFenShiType);
}

bool FenshiGraphView::escToCancelCross()
{
    return m_plotItem && m_plotItem->escToCancelCross();
}

void FenshiGraphView::resetThemeToWhite()
{
    if (m_plotItem)
        m_plotItem->resetThemeToWhite();
}

void FenshiGraphView::resetThemeToBlack()
{
    if (m_plotItem)
        m_plotItem->resetThemeToBlack();
}

// ---- Events ------------------------------------------------------------------------

bool FenshiGraphView::event(QEvent* event)
{
    // Taken before the widget would move the focus with it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Returning true keeps Tab from moving the focus.
        showOrHideAverageCurve();
        return true;
    }
    return QVBaseView::event(event);
}

bool FenshiGraphView::eventFilter(QObject* watched, QEvent* event)
{
    // Objects that are not widgets go to the base filter.
    if (!watched->isWidgetType())
        return QVBaseView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Left presses and double clicks take focus and are forwarded to the plot item. Every
        // press is consumed, so the graph widget never sees it.
        if (auto* mouse = static_cast<QMouseEvent*>(event); mouse->button() == Qt::LeftButton) {
            mouseDown();
            pointerDownOnGraphWidget(static_cast<QWidget*>(watched), *mouse);
        }
        return true;
    case QEvent::MouseButtonRelease:
        // A right release opens the menu; all releases are consumed.
        if (auto* mouse = static_cast<QMouseEvent*>(event); mouse->button() == Qt::RightButton)
            rightMouseUp(mouse->globalPosition().toPoint());
        return true;
    case QEvent::MouseMove:
        if (m_plotItem)
            m_plotItem->mouseMovedEvent(static_cast<QMouseEvent*>(event));
        // Moves are forwarded and then also passed on to the widget.
        return false;
    default:
        return QVBaseView::eventFilter(watched, event);
    }
}

// The graphs' plot spaces report presses to the plot item, at the point in the graph.
void FenshiGraphView::pointerDownOnGraphWidget(QWidget* widget, const QMouseEvent& event)
{
    if (!m_plotItem)
        return;
    // Finds the graph that owns the widget and converts the point into that graph's coordinates.
    for (const std::unique_ptr<ChartGraph>& graph : m_plotItem->graphs())
        if (graph->widget() == widget)
            m_plotItem->pointerDownInPlotSpace(graph->defaultPlotSpace(), &event,
                                               graph->graphPointFromWidgetPoint(event.position()));
}

void FenshiGraphView::mousePressEvent(QMouseEvent* event)
{
    // Presses outside the filtered graph widgets still take focus.
    if (event->button() == Qt::LeftButton)
        mouseDown();
}

void FenshiGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        rightMouseUp(event->globalPosition().toPoint());
}

void FenshiGraphView::enterEvent(QEnterEvent* event)
{
    if (m_plotItem)
        m_plotItem->mouseEnteredEvent(event);
}

void FenshiGraphView::leaveEvent(QEvent* event)
{
    if (m_plotItem)
        m_plotItem->mouseExitedEvent(event);
}

void FenshiGraphView::mouseDown()
{
    setFocus(Qt::MouseFocusReason);
    // Other views learn through this notification that the chart now has focus.
    NotificationCenter::sharedInstance().post(QString(AppNotification::FocusDidChangedBetweenViews),
                                              QStringLiteral("FenshiGraphView"));
}

void FenshiGraphView::rightMouseUp(const QPoint& globalPosition)
{
    // The menu may be null, on past days.
    ChartContextMenu::popUp(contextMenu(), globalPosition);
}

void FenshiGraphView::showEvent(QShowEvent* event)
{
    QVBaseView::showEvent(event);
    // The plot item is created on the first show only.
    if (!m_plotItem)
        installPlotItem();
}

void FenshiGraphView::resizeEvent(QResizeEvent* event)
{
    QVBaseView::resizeEvent(event);
    // Resizes reload only after the first day's reply has been drawn.
    if (m_postsFrameChanges && m_plotItem)
        m_plotItem->reloadData();
}
