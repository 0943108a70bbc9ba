#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "GUI_Layer/AppKit/QVButton.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <memory>

class QuoteLoginService;
class Timer;
class TimerFactory;

// The right half of the main window's status bar: the quote server's clock in Shanghai time
// ("CN HH:mm:ss", ticking every second), the connection indicator that doubles as the reconnect
// button, and the search button (its action is the main window's). At fifteen fixed clock times
// before the morning session it posts the application's reload. GUI thread only.
//
// Reload times: each fires once, at the first tick that reaches or passes it, counting only the
// times passed since the previous tick of the same Shanghai day (the first tick of a day fires
// only a time it equals); one tick posts the reload at most once.
class StateBarRightViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    struct Collaborators
    {
        QuoteLoginService* login = nullptr;
        TimerFactory* timers = nullptr;
        NotificationCenter* center = nullptr;
    };

    static const QStringList& reloadTimes();

    // Null members take the shared ones.
    explicit StateBarRightViewController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~StateBarRightViewController() override;

    void viewDidLoad() override;
    void setContentsState();
    // Starts the clock and follows the connection notifications.
    void initState();
    void setTime();
    void updateTime();
    void addNotificationForRightStateBar();
    void reDidConnectedToServer();
    void lostConnectToServer();
    // The indicator's action: a manual reconnect while the connection is seen lost.
    void reconnectToserverWithScoket();
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;

    QVBaseView* contentView() const { return m_contentView; }
    QVButton* searchBtn() const { return m_searchBtn; }
    QVButton* networkStateBtn() const { return m_networkStateBtn; }
    QLabel* timeLbl() const { return m_timeLbl; }
    bool shouldReconnect() const { return m_shouldReconnect; }
    // The image name the indicator shows.
    const QString& networkStateImage() const { return m_networkStateImage; }

protected:
    QWidget* loadView() override;

private:
    bool passedReloadTime(const QDateTime& shanghaiNow);
    void showNetworkState(const QString& image, const QString& toolTip);

    QuoteLoginService& m_login;
    TimerFactory& m_timers;
    QPointer<QVBaseView> m_contentView;
    QPointer<QVButton> m_searchBtn;
    QPointer<QVButton> m_networkStateBtn;
    QPointer<QLabel> m_timeLbl;
    QString m_networkStateImage;
    bool m_shouldReconnect = false;
    std::unique_ptr<Timer> m_timer;
    // The latest tick, to the second, in Shanghai time.
    QDateTime m_lastTick;
};
