#include "GUI_Layer/Drawing/KLineRequestModule.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/PushSubscriptionHolders.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenShiViewModel.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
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

KLineRequestModule::Host::~Host() = default;

KLineRequestModule::KLineRequestModule(ReceiveDispatchData* receiver, Host* host, MacDataService* dataService,
                                       QuoteLoginService* login, TimerFactory* timers)
    : m_receiver(receiver ? receiver : this),
      m_host(host),
      m_dataService(dataService ? dataService : &MacDataService::sharedInstance()),
      m_login(login ? login : &QuoteLoginService::sharedInstance()),
      m_timers(timers ? timers : &TimerFactory::sharedInstance())
{
    makeViewModel();
}

KLineRequestModule::~KLineRequestModule()
{
    // A late reply must not reach the receiver; a cancel would also end another chart's pushes.
    m_dataService->removeObjectFromMapTable(m_receiver);
    PushSubscriptionHolders::sharedInstance().forget(this);
}

bool KLineRequestModule::isRefreshRunning() const
{
    return m_requestTimer && m_requestTimer->isActive();
}

long KLineRequestModule::instanceId() const
{
    return m_host ? m_host->requestInstanceId() : QuoteInstanceIds::KLineDefault;
}

// ---- Requests ----------------------------------------------------------------------

bool KLineRequestModule::canRequest() const
{
    return QVTools::isSafeRequestValue(m_stockCode) && QVTools::isSafeRequestValue(m_market);
}

std::optional<QString> KLineRequestModule::kLineRequestText(long instance, std::uint64_t barCount,
                                                            const QString& end) const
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

void KLineRequestModule::write(const QString& text, long instance)
{
    m_dataService->writeTextData(text, RequestTimeout, m_receiver, instance);
}

void KLineRequestModule::sendFirstPage(std::uint64_t barCount)
{
    if (const std::optional<QString> text = kLineRequestText(instanceId(), barCount, QStringLiteral("0")))
        write(*text, instanceId());
}

void KLineRequestModule::makeViewModel()
{
    m_viewModel = std::make_unique<KLineViewModel>();
    m_viewModel->setMarket(m_market);
    m_viewModel->setKLineCycleType(m_currentKLineCycleType);
}

// The bars go; the model keeps its required groups and takes the chart's market and cycle.
void KLineRequestModule::emptyViewModel()
{
    m_viewModel->clearCacheData();
    m_viewModel->setMarket(m_market);
    m_viewModel->setKLineCycleType(m_currentKLineCycleType);
}

void KLineRequestModule::resetProperties()
{
    m_localDataCount = 0;
    m_requireDataCount = OlderPageBarCount;
    m_isKLineDataAllPulled = false;
    m_isFirstRequest = true;
    m_kLineHasData = false;
    m_canRequestRequiredDataFlag = true;
    emptyViewModel();
}

void KLineRequestModule::requestData(std::uint64_t cycle)
{
    m_currentKLineCycleType = cycle;
    resetProperties();
    m_requireDataCount = FirstPageBarCount;
    sendFirstPage(FirstPageBarCount);
}

void KLineRequestModule::requestExRight(std::uint64_t cycle, std::uint64_t loadedBars)
{
    m_currentKLineCycleType = cycle;
    emptyViewModel();
    m_localDataCount = 0;
    m_isFirstRequest = true;
    m_kLineHasData = false;
    m_canRequestRequiredDataFlag = true;
    // An emptied chart has no count to keep: it starts with a first page.
    m_requireDataCount = loadedBars > 0 ? loadedBars : FirstPageBarCount;
    sendFirstPage(m_requireDataCount);
}

std::optional<QString> KLineRequestModule::earliestBarTime() const
{
    const PCDBFileDataModel* bars = m_viewModel->totalDataModel();
    if (!bars || bars->arrBody().isEmpty())
        return std::nullopt;
    return timeTextOf(bars->arrBody().first());
}

void KLineRequestModule::requestRequiredData()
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

void KLineRequestModule::order()
{
    if (!canRequest())
        return;
    PushSubscriptionHolders::sharedInstance().hold(m_dataService, this, QuoteInstanceIds::KLinePush,
                                                   m_market + m_stockCode);
    write(QStringLiteral("id=%1&instance=%2&zipversion=3&action=add&codelist=%3&market=%4")
              .arg(QString::number(QuoteInstanceIds::KLinePush), QString::number(QuoteInstanceIds::ChartPushAdd),
                   m_stockCode, m_market),
          QuoteInstanceIds::KLinePush);
}

void KLineRequestModule::deleteOrder()
{
    // A hidden chart must not keep polling, nor register for refreshes again.
    if (m_requestTimer)
        m_requestTimer->stop();
    // Another chart on the same stock keeps its pushes.
    if (!canRequest()
        || !PushSubscriptionHolders::sharedInstance().release(m_dataService, this, QuoteInstanceIds::KLinePush,
                                                              m_market + m_stockCode))
        return;
    write(QStringLiteral("id=%1&instance=%2&zipversion=3&action=delete&codelist=%3&market=%4")
              .arg(QString::number(QuoteInstanceIds::KLinePush), QString::number(QuoteInstanceIds::ChartPushDelete),
                   m_stockCode, m_market),
          QuoteInstanceIds::ChartPushDelete);
}

// ---- Replies -----------------------------------------------------------------------

bool KLineRequestModule::isOwnStock(const PCDBFileDataModel& reply) const
{
    const QuoteValue* key = reply.dicExt().get(Id::StockKey);
    if (!key)
        return false;
    const QString text = key->toText();
    return QVTools::getMarketString(text) == m_market && QVTools::getCodeString(text) == m_stockCode;
}

void KLineRequestModule::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* reply = dynamic_cast<const PCDBFileDataModel*>(model.get());
    if (!reply || !reply->head() || !isOwnStock(*reply)
        || reply->head()->packetType() == std::uint32_t(QuoteInstanceIds::KLinePush))
        return;
    // Other requesters' tables reach the receiver under the push ids it registered with.
    const long instance = long(reply->head()->instanceId());
    if (instance != instanceId() && instance != instanceId() + 1)
        return;
    processCurveData(*reply, instance);
    m_kLineHasData = true;
    m_canRequestRequiredDataFlag = true;
}

void KLineRequestModule::processCurveData(const PCDBFileDataModel& reply, long instance)
{
    if (instance == instanceId() + 1) {
        m_viewModel->updateDataModel(reply);
        if (m_host && m_host->isScrolledAway())
            return;
    } else {
        processPage(reply);
    }
    m_localDataCount = std::uint64_t(m_viewModel->getTotalDataCount());
    if (m_host)
        m_host->barsDidChange();
}

void KLineRequestModule::processPage(const PCDBFileDataModel& reply)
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

void KLineRequestModule::failToReceiveStuffData(long failedInstance)
{
    if (failedInstance != instanceId())
        return;
    // An older page that failed leaves the bars loaded so far; the next scroll asks again.
    if (!m_canRequestRequiredDataFlag) {
        m_canRequestRequiredDataFlag = true;
        return;
    }
    makeViewModel();
    if (m_host)
        m_host->barsDidEmpty();
}

// ---- Refresh -----------------------------------------------------------------------

void KLineRequestModule::fireRequestTimer()
{
    if (!m_isFirstRequest)
        return;
    if (!m_requestTimer)
        m_requestTimer = m_timers->create([this] { replacePushWithRequest(); });
    m_requestTimer->stop();
    m_requestTimer->start(RefreshPeriod, Timer::Mode::Repeating);
    replacePushWithRequest();
}

void KLineRequestModule::replacePushWithRequest()
{
    const std::uint64_t level = m_host ? m_host->zoomLevel() : RefreshLevel;
    if (level < RefreshLevel || !isOpenTime(getCurrentHHmmDate().toInt(), m_market))
        return;
    const long refresh = instanceId() + 1;
    if (const std::optional<QString> text = kLineRequestText(refresh, 1, QStringLiteral("0")))
        write(*text, refresh);
}

QString KLineRequestModule::getCurrentHHmmDate() const
{
    return FenShiViewModel::getHHmmDateFromDoubleNumber(double(m_login->getServerDate().toMSecsSinceEpoch()) / 1000.0,
                                                        m_market);
}

bool KLineRequestModule::isOpenTime(int hhmm, const QString& market)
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

bool KLineRequestModule::isHuShenMarketOpenTime(int hhmm)
{
    return within(hhmm, 930, 1130) || within(hhmm, 1300, 1500);
}

bool KLineRequestModule::isHongKongMarketOpenTime(int hhmm)
{
    return within(hhmm, 930, 1630);
}

bool KLineRequestModule::isAmericanMarketOpenTime(int hhmm)
{
    return within(hhmm, 930, 1630);
}
