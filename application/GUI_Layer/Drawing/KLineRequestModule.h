#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class KLineViewModel;
class MacDataService;
class PCDBFileDataModel;
class QuoteLoginService;
class Timer;
class TimerFactory;

// The requests and replies of one candlestick chart: first pages of the newest 399 bars,
// older pages in front of the loaded bars (one at a time), the newest bar every 4 s while the
// market is open by the chart's own hours, and the push orders. The bars go to the view model
// it owns; its host draws them.
//
// Requests go out under the host's instance id and refreshes under that id + 1, with the
// receiver given (the chart view, which hosts take off the data service). Pages are taken only
// under the id and refreshes only under the id + 1, and only for the whole stock key; pushed
// bars (packet type 10131) are dropped. Codes, markets and ex-rights texts that could not stand
// in a request, and cycles other than 5 and 11 to 19, send nothing. deleteOrder and
// destruction stop the refresh; destruction takes the receiver off the data service.
// Main thread only.
class KLineRequestModule : public ReceiveDispatchData
{
public:
    static constexpr std::uint64_t FirstPageBarCount = 399;
    static constexpr std::uint64_t OlderPageBarCount = 400;

    // What the module asks of the chart that shows its bars.
    class Host
    {
    public:
        virtual ~Host();
        virtual long requestInstanceId() const = 0;
        // Refreshes are sent at levels 5 and above only.
        virtual std::uint64_t zoomLevel() const = 0;
        // A refresh taken while scrolled away from the newest bars is not drawn.
        virtual bool isScrolledAway() const = 0;
        // A page or a drawn refresh was taken.
        virtual void barsDidChange() = 0;
        // A failed first page replaced the bars by none.
        virtual void barsDidEmpty() = 0;
    };

    // A null receiver means the module itself; null services mean the shared ones. Without a
    // host the module asks under 1045, refreshes at every level and draws nothing.
    explicit KLineRequestModule(ReceiveDispatchData* receiver = nullptr, Host* host = nullptr,
                                MacDataService* dataService = nullptr, QuoteLoginService* login = nullptr,
                                TimerFactory* timers = nullptr);
    ~KLineRequestModule() override;
    KLineRequestModule(const KLineRequestModule&) = delete;
    KLineRequestModule& operator=(const KLineRequestModule&) = delete;

    QString stockCode() const { return m_stockCode; }
    void setStockCode(const QString& code) { m_stockCode = code; }
    QString market() const { return m_market; }
    void setMarket(const QString& market) { m_market = market; }
    // "", "fuquan=Q" or "fuquan=B": one more "key=value" at the end of the bar requests.
    QString exRightStateStr() const { return m_exRightStateStr; }
    void setExRightStateStr(const QString& state) { m_exRightStateStr = state; }
    std::uint64_t currentKLineCycleType() const { return m_currentKLineCycleType; }
    std::uint64_t localDataCount() const { return m_localDataCount; }
    std::uint64_t requireDataCount() const { return m_requireDataCount; }
    void setRequireDataCount(std::uint64_t count) { m_requireDataCount = count; }
    bool isKLineDataAllPulled() const { return m_isKLineDataAllPulled; }
    void setIsKLineDataAllPulled(bool pulled) { m_isKLineDataAllPulled = pulled; }
    bool isFirstRequest() const { return m_isFirstRequest; }
    bool canRequestRequiredDataFlag() const { return m_canRequestRequiredDataFlag; }
    bool kLineHasData() const { return m_kLineHasData; }
    KLineViewModel* viewModel() const { return m_viewModel.get(); }
    bool isRefreshRunning() const;

    // Empties the bars; the counts and flags start over.
    void resetProperties();
    // The newest 399 bars of the cycle, from scratch.
    void requestData(std::uint64_t cycle);
    // The cycle again, as many bars as the chart had (399 when it had none).
    void requestExRight(std::uint64_t cycle, std::uint64_t loadedBars);
    // requireDataCount bars older than the earliest loaded one, unless a page is outstanding;
    // with none loaded, a first page.
    void requestRequiredData();
    void order();
    // Cancels the pushes and stops the refresh.
    void deleteOrder();

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;
    void processCurveData(const PCDBFileDataModel& reply, long instance);

    // Only for a first page: restarts the 4 s refresh and fires it at once.
    void fireRequestTimer();
    void replacePushWithRequest();
    // "HHmm" of the server time in the market's zone (New York for US markets, else Shanghai).
    QString getCurrentHHmmDate() const;
    static bool isOpenTime(int hhmm, const QString& market);
    static bool isHuShenMarketOpenTime(int hhmm);
    static bool isHongKongMarketOpenTime(int hhmm);
    // In New York time.
    static bool isAmericanMarketOpenTime(int hhmm);

private:
    long instanceId() const;
    bool canRequest() const;
    std::optional<QString> kLineRequestText(long instance, std::uint64_t barCount, const QString& end) const;
    void write(const QString& text, long instance);
    void sendFirstPage(std::uint64_t barCount);
    std::optional<QString> earliestBarTime() const;
    void makeViewModel();
    void emptyViewModel();
    bool isOwnStock(const PCDBFileDataModel& reply) const;
    void processPage(const PCDBFileDataModel& reply);

    ReceiveDispatchData* m_receiver;
    Host* m_host;
    MacDataService* m_dataService;
    QuoteLoginService* m_login;
    TimerFactory* m_timers;
    QString m_stockCode = QStringLiteral("600000");
    QString m_market = QStringLiteral("USHA");
    QString m_exRightStateStr;
    std::uint64_t m_currentKLineCycleType = 5;
    std::uint64_t m_localDataCount = 0;
    std::uint64_t m_requireDataCount = OlderPageBarCount;
    bool m_isKLineDataAllPulled = false;
    bool m_isFirstRequest = true;
    bool m_canRequestRequiredDataFlag = true;
    bool m_kLineHasData = false;
    std::unique_ptr<Timer> m_requestTimer;
    std::unique_ptr<KLineViewModel> m_viewModel;
};
