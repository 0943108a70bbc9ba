#pragma once

#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/ReceiveDispatchData.h"
#include "GUI_Layer/AppKit/QVBaseViewController.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class MacDataService;
class QLabel;
class QVButton;
class QuoteLoginService;
class SubscribeDataPool;
class Timer;
class TimerFactory;

// The left half of the main window's status bar: three index tickers (Shanghai composite,
// Shenzhen component, growth-enterprise board), each with name, latest value, change, change %
// and amount coloured by direction, and a click area over each (the main window's target).
//
// One request cycle (requestForIndexState) asks a snapshot of each index under its fixed id;
// once all three came with rows the bar (re)subscribes to their pushes, which it merges with
// change and change % recomputed from latest and previous close. A value without value shows
// "--" in the neutral colour; a ticker without values keeps its labels. The 20 s poll of the
// trading hours (setTime) is built but nothing starts it. GUI thread only.
class StateBarLeftViewController : public QVBaseViewController, public ReceiveDispatchData
{
    Q_OBJECT

public:
    enum Ticker { ShangZheng = 0, ShenZheng = 1, ChuangYeBan = 2 };
    static constexpr int TickerCount = 3;

    // A ticker's fixed description: code, market, stock key, snapshot instance id.
    struct Index
    {
        QString code;
        QString market;
        QString stockKey;
        long instance;
    };

    // The labels of one ticker.
    struct Labels
    {
        QPointer<QLabel> name;
        QPointer<QLabel> newPrice;
        QPointer<QLabel> rangeAmount;
        QPointer<QLabel> rise;
        QPointer<QLabel> volume;
    };

    struct Collaborators
    {
        MacDataService* dataService = nullptr;
        SubscribeDataPool* pool = nullptr;
        QuoteLoginService* login = nullptr;
        TimerFactory* timers = nullptr;
        NotificationCenter* center = nullptr;
    };

    static const std::array<Index, TickerCount>& indices();
    // The snapshot request of a ticker.
    static QString requestText(Ticker ticker);

    // Null members take the shared ones.
    explicit StateBarLeftViewController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~StateBarLeftViewController() override;

    void viewDidLoad() override;
    void requestForIndexState();
    void order();
    void deleteOrder();

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesRealTimeData() const override { return true; }
    void receiveRealTimeData(const QList<QuoteRecord>& rows) override;
    void updateWithRealTimeData(const QList<QuoteRecord>& records);

    // The record's stock key (field 5) is the text given; false when either is missing.
    static bool calculate(const QuoteRecord& record, const QString& stockKey);
    // Merges a pushed record's latest, previous close and amount into the ticker's values and
    // recomputes change and change % when latest and previous close both hold a non-zero value.
    static void resetData(const QuoteRecord& pushed, QuoteRecord& values);
    // Shows the ticker's values in its labels.
    void reloadData(Ticker ticker);

    // The dormant poll: a 20 s timer, fired once at once, that asks the snapshots in trading
    // hours of the server clock (Shanghai time).
    void setTime();
    void timerRequest();
    // 09:00-11:40 or 12:50-15:10, both ends included, on a time written as HHmm.
    static bool isOpenTime(int hhmm);
    int getCurrentHHmmDate() const;

    void resetThemeToWhite() override;
    void resetThemeToBlack() override;

    const Labels& labels(Ticker ticker);
    QVButton* shangZhengOverBtn() { return overButton(ShangZheng); }
    QVButton* shenZhengOverBtn() { return overButton(ShenZheng); }
    QVButton* chuangYeBanOverBtn() { return overButton(ChuangYeBan); }
    QVButton* overButton(Ticker ticker);
    // The ticker's last known values; nothing before its first snapshot with rows.
    const std::optional<QuoteRecord>& values(Ticker ticker) const { return m_values[std::size_t(ticker)]; }
    int backCount() const { return m_backCount; }

protected:
    QWidget* loadView() override;

private:
    QWidget* makeTicker(Ticker ticker, QWidget* parent);
    void subscribe(bool add);

    MacDataService& m_dataService;
    SubscribeDataPool& m_pool;
    QuoteLoginService& m_login;
    TimerFactory& m_timers;
    std::array<Labels, TickerCount> m_labels;
    std::array<QPointer<QVButton>, TickerCount> m_overButtons;
    std::array<std::optional<QuoteRecord>, TickerCount> m_values;
    int m_backCount = 0;
    std::unique_ptr<Timer> m_timer;
};
