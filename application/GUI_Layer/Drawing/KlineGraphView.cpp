#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/FenShiViewModel.h"
#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Platform/UserDefaults.h"
#include "Public/QVTools.h"
#include "Public/QuoteLoginService.h"

#include <chrono>
#include <cmath>

namespace {

namespace Id = QuoteDataTypeIds;

constexpr double RequestTimeout = 10.0;
constexpr std::chrono::milliseconds RefreshPeriod{4000};
constexpr std::uint64_t RefreshLevel = 5;
const QString ExRightPrefix = QStringLiteral("fuquan=");

bool isKLineCycle(std::uint64_t cycle)
{
    return cycle == 5 || (cycle >= 11 && cycle <= 19);
}

// The ex-rights text goes into the request as one more "key=value" pair of the server's
// grammar, or not at all when empty.
bool isSafeExRightState(const QString& state)
{
    return state.isEmpty()
        || (state.startsWith(ExRightPrefix) && QVTools::isSafeRequestValue(state.mid(ExRightPrefix.size())));
}

// A bar's time as the record holds it, in decimal; nothing when it has none.
std::optional<QString> timeTextOf(const QuoteRecord& record)
{
    const QuoteValue* time = record.get(Id::Time);
    if (!time || !time->isNumber() || !std::isfinite(time->toDouble()))
        return std::nullopt;
    const double value = time->toDouble();
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value, 'g', 17);
}

bool within(int hhmm, int open, int close)
{
    return open <= hhmm && hhmm <= close;
}

} // namespace

KlineGraphView::KlineGraphView(QWidget* parent, MacDataService* dataService, QuoteLoginService* login,
                               TimerFactory* timers)
    : QVBaseView(parent),
      m_dataService(dataService ? dataService : &MacDataService::sharedInstance()),
      m_login(login ? login : &QuoteLoginService::sharedInstance()),
      m_timers(timers ? timers : &TimerFactory::sharedInstance())
{
    setInstanceId(QuoteInstanceIds::KLineDefault);
    resetProperties();
    const QVariant exRight = UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("ExRightType"));
    if (exRight.isValid())
        m_exRightStateStr = exRight.toString();
}

KlineGraphView::~KlineGraphView()
{
    // A late reply must not reach this view; a cancel would also end another view's pushes.
    m_dataService->removeObjectFromMapTable(this);
    m_requestTimer.reset();
    resetPlotItem(nullptr);
}

bool KlineGraphView::isRefreshRunning() const
{
    return m_requestTimer && m_requestTimer->isActive();
}

// ---- Requests ----------------------------------------------------------------------

bool KlineGraphView::canRequest() const
{
    return QVTools::isSafeRequestValue(m_stockCode) && QVTools::isSafeRequestValue(m_market);
}

std::optional<QString> KlineGraphView::kLineRequestText(long instance, std::uint64_t barCount, const QString& end) const
{
    if (!canRequest() || !isKLineCycle(m_currentKLineCycleType) || !isSafeExRightState(m_exRightStateStr))
        return std::nullopt;
    const int requestType = QVTools::createRequestTypeWithKLineCycleType(int(m_currentKLineCycleType));
    QString text = QStringLiteral("id=%1&instance=%2&zipversion=3&code=%3&market=%4&start=-%5&end=%6&datatype=%7")
                       .arg(QString::number(m_currentKLineCycleType), QString::number(instance), m_stockCode,
                            m_market, QString::number(barCount), end,
                            QVTools::createDataTypeWithRequestType(requestType, m_market));
    if (!m_exRightStateStr.isEmpty())
        text += QLatin1Char('&') + m_exRightStateStr;
    return text;
}

void KlineGraphView::write(const QString& text, long instance)
{
    m_dataService->writeTextData(text, RequestTimeout, this, instance);
}

void KlineGraphView::sendFirstPage(std::uint64_t barCount)
{
    if (const std::optional<QString> text = kLineRequestText(instanceId(), barCount, QStringLiteral("0")))
        write(*text, instanceId());
}

void KlineGraphView::makeViewModel()
{
    m_viewModel = std::make_unique<KLineViewModel>();
    m_viewModel->setMarket(m_market);
    m_viewModel->setKLineCycleType(m_currentKLineCycleType);
}

void KlineGraphView::resetProperties()
{
    m_currentLevel = DefaultLevel;
    m_localDataCount = 0;
    m_requireDataCount = OlderPageBarCount;
    m_accumulateStepSize = 1;
    m_isKLineDataAllPulled = false;
    m_isFirstRequest = true;
    m_kLineHasData = false;
    m_canRequestRequiredDataFlag = true;
    if (m_viewModel)
        m_viewModel->clearCacheData();
    else
        makeViewModel();
    if (m_plotItem)
        m_plotItem->resetProperties();
}

void KlineGraphView::requestData(std::uint64_t cycle)
{
    m_currentKLineCycleType = cycle;
    resetProperties();
    m_viewModel->setMarket(m_market);
    m_viewModel->setKLineCycleType(cycle);
    m_requireDataCount = FirstPageBarCount;
    m_isFirstRequest = true;
    sendFirstPage(FirstPageBarCount);
}

void KlineGraphView::requestExRight(std::uint64_t cycle)
{
    m_currentKLineCycleType = cycle;
    if (m_viewModel)
        m_viewModel->clearCacheData();
    else
        makeViewModel();
    m_viewModel->setMarket(m_market);
    m_viewModel->setKLineCycleType(cycle);
    m_localDataCount = 0;
    m_isFirstRequest = true;
    m_kLineHasData = false;
    m_canRequestRequiredDataFlag = true;
    const double loaded = m_plotItem ? m_plotItem->xxias_length() : 0;
    if (m_plotItem)
        m_plotItem->setStart(m_plotItem->start() + m_plotItem->moveCount());
    // An emptied chart has no count to keep: it starts with a first page.
    m_requireDataCount = loaded >= 1 ? std::uint64_t(loaded) : FirstPageBarCount;
    sendFirstPage(m_requireDataCount);
}

std::optional<QString> KlineGraphView::earliestBarTime() const
{
    const PCDBFileDataModel* bars = m_viewModel ? m_viewModel->totalDataModel() : nullptr;
    if (!bars || bars->arrBody().isEmpty())
        return std::nullopt;
    return timeTextOf(bars->arrBody().first());
}

void KlineGraphView::requestRequiredData()
{
    if (!m_canRequestRequiredDataFlag)
        return;
    const std::optional<QString> end = earliestBarTime();
    std::optional<QString> text;
    if (end) {
        text = kLineRequestText(instanceId(), m_requireDataCount, *end);
    } else {
        // Nothing loaded to page back from: the newest bars again, as a first page.
        m_requireDataCount = FirstPageBarCount;
        m_isFirstRequest = true;
        text = kLineRequestText(instanceId(), FirstPageBarCount, QStringLiteral("0"));
    }
    if (!text)
        return;
    m_kLineHasData = false;
    m_canRequestRequiredDataFlag = false;
    write(*text, instanceId());
}

void KlineGraphView::order()
{
    if (!canRequest())
        return;
    write(QStringLiteral("id=%1&instance=%2&zipversion=3&action=add&codelist=%3&market=%4")
              .arg(QString::number(QuoteInstanceIds::KLinePush), QString::number(QuoteInstanceIds::ChartPushAdd),
                   m_stockCode, m_market),
          QuoteInstanceIds::KLinePush);
}

void KlineGraphView::deleteOrder()
{
    // A hidden chart must not keep polling, nor re-register for refreshes.
    if (m_requestTimer)
        m_requestTimer->stop();
    if (!canRequest())
        return;
    write(QStringLiteral("id=%1&instance=%2&zipversion=3&action=delete&codelist=%3&market=%4")
              .arg(QString::number(QuoteInstanceIds::KLinePush), QString::number(QuoteInstanceIds::ChartPushDelete),
                   m_stockCode, m_market),
          QuoteInstanceIds::ChartPushDelete);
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

bool KlineGraphView::isOwnStock(const PCDBFileDataModel& reply) const
{
    const QuoteValue* key = reply.dicExt().get(Id::StockKey);
    if (!key)
        return false;
    const QString text = key->toText();
    return QVTools::getMarketString(text) == m_market && QVTools::getCodeString(text) == m_stockCode;
}

void KlineGraphView::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* reply = dynamic_cast<const PCDBFileDataModel*>(model.get());
    if (!reply || !reply->head() || !isOwnStock(*reply)
        || reply->head()->packetType() == std::uint32_t(QuoteInstanceIds::KLinePush))
        return;
    // Other requesters' tables reach this view under the push ids it registered with.
    const long instance = long(reply->head()->instanceId());
    if (instance != instanceId() && instance != instanceId() + 1)
        return;
    processCurveData(*reply, instance);
    m_kLineHasData = true;
    m_canRequestRequiredDataFlag = true;
}

void KlineGraphView::processCurveData(const PCDBFileDataModel& reply, long instance)
{
    if (!m_viewModel)
        makeViewModel();
    if (instance == instanceId() + 1) {
        m_viewModel->updateDataModel(reply);
        if (m_plotItem && m_plotItem->moveCount() != 0)
            return;
    } else {
        processPage(reply);
    }
    m_localDataCount = std::uint64_t(m_viewModel->getTotalDataCount());
    makeCurves();
    calculateKLinePlotItemState();
    if (m_plotItem)
        m_plotItem->reloadData();
    m_postsFrameChanges = true;
}

void KlineGraphView::processPage(const PCDBFileDataModel& reply)
{
    if (std::uint64_t(reply.arrBody().size()) < m_requireDataCount)
        m_isKLineDataAllPulled = true;
    const std::optional<QString> earliest = earliestBarTime();
    QList<QuoteRecord> records = reply.arrBody();
    // An older page ends with the bar it was asked to end at, when the server still has it.
    if (!m_isFirstRequest && !records.isEmpty() && earliest && timeTextOf(records.last()) == earliest)
        records.removeLast();
    PCDBFileDataModel page;
    page.setHead(reply.head());
    page.setInstanceId(reply.instanceId());
    page.setArrBody(records);
    page.setRecordSum(int(records.size()));
    page.setFieldSum(reply.fieldSum());
    page.setDicExt(reply.dicExt());
    m_viewModel->setMarket(m_market);
    m_viewModel->initDataModel(page);
    fireRequestTimer();
    m_isFirstRequest = false;
}

void KlineGraphView::failToReceiveStuffData(long failedInstance)
{
    if (failedInstance != instanceId())
        return;
    // An older page that failed leaves the bars loaded so far; the next scroll asks again.
    if (!m_canRequestRequiredDataFlag) {
        m_canRequestRequiredDataFlag = true;
        return;
    }
    emptyChart();
}

void KlineGraphView::emptyChart()
{
    makeViewModel();
    makeCurves();
    if (m_plotItem)
        m_plotItem->reloadData();
}

// ---- Refresh -----------------------------------------------------------------------

void KlineGraphView::fireRequestTimer()
{
    if (!m_isFirstRequest)
        return;
    if (!m_requestTimer)
        m_requestTimer = m_timers->create([this] { replacePushWithRequest(); });
    m_requestTimer->stop();
    m_requestTimer->start(RefreshPeriod, Timer::Mode::Repeating);
    replacePushWithRequest();
}

void KlineGraphView::replacePushWithRequest()
{
    if (m_currentLevel < RefreshLevel || !isOpenTime(getCurrentHHmmDate().toInt(), m_market))
        return;
    const long refresh = instanceId() + 1;
    if (const std::optional<QString> text = kLineRequestText(refresh, 1, QStringLiteral("0")))
        write(*text, refresh);
}

QString KlineGraphView::getCurrentHHmmDate() const
{
    return FenShiViewModel::getHHmmDateFromDoubleNumber(double(m_login->getServerDate().toMSecsSinceEpoch()) / 1000.0,
                                                        m_market);
}

bool KlineGraphView::isOpenTime(int hhmm, const QString& market)
{
    switch (QVTools::getStockTypeWithMarket(market)) {
    case QVTools::OverseasIndex:
    case QVTools::USStock:
        return isAmericanMarketOpenTime(hhmm);
    case QVTools::HongKongIndex:
    case QVTools::HongKongStock:
        return isHongKongMarketOpenTime(hhmm);
    default:
        return isHuShenMarketOpenTime(hhmm);
    }
}

bool KlineGraphView::isHuShenMarketOpenTime(int hhmm)
{
    return within(hhmm, 930, 1130) || within(hhmm, 1300, 1500);
}

bool KlineGraphView::isHongKongMarketOpenTime(int hhmm)
{
    return within(hhmm, 930, 1630);
}

bool KlineGraphView::isAmericanMarketOpenTime(int hhmm)
{
    return within(hhmm, 930, 1630);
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
    item->setKLineCycleType(m_currentKLineCycleType);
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
