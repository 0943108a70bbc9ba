#pragma once

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "Public/KLineSettingEntity.h"
#include "Public/KLineSettingManager.h"

#include "FakeDataService.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "OpenModalRunner.h"
#include "RecordingSelfStock.h"
#include "quote/RecordTableBuilder.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <functional>

// The candlestick chart view over its fakes, for the tests of the view.
namespace kline_chart {

using Bar = RecordTableBuilder::Bar;
inline constexpr long Page = QuoteInstanceIds::KLineDefault;
inline constexpr long Refresh = QuoteInstanceIds::KLineRefreshDefault;
inline constexpr int SideLabels = 110;

inline qint32 chartDateNumber(const QDate& date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// Day bars from `first`, one a calendar day.
inline QList<Bar> dayBars(int count, const QDate& first = QDate(2020, 1, 1))
{
    QList<Bar> bars;
    for (int i = 0; i < count; ++i) {
        const double close = 10 + 0.01 * (i % 50);
        bars.append({chartDateNumber(first.addDays(i)), close, close + 0.1, close - 0.1, close, 1000, 1e4, 1});
    }
    return bars;
}

inline qint64 shanghaiSeconds(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
}

// Counts the reloads and keeps the scroll callback it is handed.
class WatchedPlotItem : public KLinePlotItem
{
public:
    void reloadData() override
    {
        ++reloads;
        KLinePlotItem::reloadData();
    }
    void moveKLineWithSteps(std::int32_t steps, const std::function<void()>& requestMore) override
    {
        keptCallback = requestMore;
        KLinePlotItem::moveKLineWithSteps(steps, requestMore);
    }

    int reloads = 0;
    std::function<void()> keptCallback;
};

// A chart over the fake data service, login, timers, self-stock list and modal run whose
// price plot area is `plotWidth` points wide once shown; the server time is outside every
// market's hours.
struct KlineChart
{
    explicit KlineChart(int plotWidth = 800, const QString& market = QStringLiteral("USHA"),
                   const QString& code = QStringLiteral("600000"))
    {
        view.setMarket(market);
        view.setStockCode(code);
        view.setExRightStateStr(QString());
        view.resize(plotWidth + SideLabels, 600);
        login.setServerTime(shanghaiSeconds(2024, 3, 4, 20, 0));
    }

    QByteArray key() const { return (view.market() + view.stockCode()).toUtf8(); }

    // During the A-share morning session, so that the first page starts refreshes and
    // refresh replies reach the view.
    void openMarket() { login.setServerTime(shanghaiSeconds(2024, 3, 4, 10, 0)); }

    // Installed with a watched plot item and shown.
    WatchedPlotItem& show()
    {
        auto item = std::make_unique<WatchedPlotItem>();
        WatchedPlotItem* watched = item.get();
        view.installPlotItem(std::move(item));
        view.show();
        return *watched;
    }

    void inject(long instance, const QList<Bar>& bars, const QByteArray& stockKey = {})
    {
        const PCDBFileDataModel table(RecordTableBuilder::bars(bars, stockKey.isEmpty() ? key() : stockKey).build());
        service.injectRecords(instance, table.arrBody(), table.dicExt());
    }

    // requestData for day bars answered by a first page of `count` bars.
    void load(int count, const QDate& first = QDate(2020, 1, 1))
    {
        view.requestData(5);
        inject(Page, dayBars(count, first));
    }

    double bars() const { return view.viewModel() ? view.viewModel()->getTotalDataCount() : 0; }
    QString lastText() const { return service.writes().isEmpty() ? QString() : service.writes().last().text; }
    int writesWith(const QString& part) const
    {
        const QStringList texts = service.writtenTexts();
        return int(std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); }));
    }

    FakeDataService service;
    FakeQuoteLoginService login;
    FakeTimerFactory timers;
    RecordingSelfStock selfStock;
    OpenModalRunner modalRunner;
    KlineGraphView view{nullptr, &service, &login, &timers, &selfStock, &modalRunner};
};

// The shared moving-average settings (both groups), put back and saved when the test ends.
struct SharedSettingsGuard
{
    SharedSettingsGuard() : savedPrice(*price()), savedVolume(*volume()) {}
    ~SharedSettingsGuard()
    {
        *price() = savedPrice;
        *volume() = savedVolume;
        KLineSettingManager& manager = KLineSettingManager::shareInstance();
        manager.saveKLineSettingEntityWithArchiver(manager.getKLineSettingEntity());
    }
    static std::shared_ptr<KLineMASettings> price()
    {
        return KLineSettingManager::shareInstance().getKLineSettingEntity()->kLineOHLCMASettingMDic();
    }
    static std::shared_ptr<KLineMASettings> volume()
    {
        return KLineSettingManager::shareInstance().getKLineSettingEntity()->kLineVOLMASettingMDic();
    }
    KLineMASettings savedPrice;
    KLineMASettings savedVolume;
};

} // namespace kline_chart
