#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVCustomWindowController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class ApplicationStateSource;
class FenShiTitleView;
class FenshiGraphView;
class MacDataService;
class NotificationCenter;
class QKeyEvent;
class SelfStockStore;
struct Notification;

// The floating window with one stock's intraday chart of a past day (instance 316543)
// under a header with the stock's name and code. The main window opens it, hands it the
// stock, the day and the header data, and asks for the day. Left and right arrows move
// the chart's crosshair; every other key goes to keyDownEventBlock. The window closes on
// "closeHistoryFSNotification", when the application stops being active and by its close
// button; each close posts "closeHistoryFSNotificationAndChangeFlag" and lets go of the
// window, while the controller keeps its chart and header. GUI thread only.
class HistoryFenshiWindowController : public QVCustomWindowController
{
    Q_OBJECT

public:
    static constexpr int WindowWidth = 560;
    static constexpr int WindowHeight = 380;
    static constexpr int TitleStripHeight = 30;

    using KeyDownEventBlock = std::function<void(QKeyEvent*)>;

    // Null members take the shared ones.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        MacDataService* dataService = nullptr;
        SelfStockStore* selfStocks = nullptr;
        ApplicationStateSource* applicationState = nullptr;
    };

    explicit HistoryFenshiWindowController(QObject* parent = nullptr);
    explicit HistoryFenshiWindowController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~HistoryFenshiWindowController() override;

    void windowDidLoad() override;
    void addNotifications();
    void initViews();
    void initFenshiViewAndRequest();
    void initTitleView();

    // A different array (by identity, not by value) is kept and shown in the header.
    void setTitleDataArray(const QVariantList& titleData);
    const QVariantList& titleDataArray() const { return m_titleDataArray; }
    // Asks the chart for the day in past-day mode and retitles the window.
    void requestData(const QString& date);
    void setWindowTitle();

    // "yyyyMMdd" to the weekday name; empty for an empty or unreadable day.
    static QString getTime(const QString& date);
    // 1 (Sunday) to 7 (Saturday); empty for any other number.
    static QString getweek(int weekday);

    void keyDown(QKeyEvent* event);
    void closeWindow();
    void historyEscKeyDown() { closeWindow(); }
    void windowWillCloser(const Notification& notification);

    QString stockCode() const { return m_stockCode; }
    void setStockCode(const QString& code) { m_stockCode = code; }
    QString market() const { return m_market; }
    void setMarket(const QString& market) { m_market = market; }
    QString dateStr() const { return m_dateStr; }
    void setDateStr(const QString& date) { m_dateStr = date; }
    const KeyDownEventBlock& keyDownEventBlock() const { return m_keyDownEventBlock; }
    void setKeyDownEventBlock(KeyDownEventBlock block) { m_keyDownEventBlock = std::move(block); }

    QVBaseView* historyFenshiTitleView() const { return m_historyFenshiTitleView; }
    QVBaseView* historyFenshiContentView() const { return m_historyFenshiContentView; }
    FenshiGraphView* fenshiView() const { return m_fenshiView.get(); }
    FenShiTitleView* fenShiTitleView() const { return m_fenShiTitleView.get(); }

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Collaborators m_with;
    NotificationCenter& m_center;
    ApplicationStateSource& m_applicationState;
    QPointer<QVBaseView> m_historyFenshiTitleView;
    QPointer<QVBaseView> m_historyFenshiContentView;
    std::unique_ptr<FenshiGraphView> m_fenshiView;
    std::unique_ptr<FenShiTitleView> m_fenShiTitleView;
    KeyDownEventBlock m_keyDownEventBlock;
    QVariantList m_titleDataArray;
    QString m_stockCode;
    QString m_market;
    QString m_dateStr;
};
