#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"

#include <QPointer>
#include <QSizeF>
#include <QString>

#include <memory>

class ApplicationStateSource;
class QRectF;
class ReadOnlyHtmlView;
class Timer;
class TimerFactory;
class TradeAndQuotaMutual;

// The small window that echoes a text (an account's last-login report) in the bottom-right corner
// of a parent window: it flies in or shows at full size, waits, fades out in 20 steps and closes.
// Frames are given as on the desktop of the design, y growing upward from the primary screen's
// bottom edge; the window is a tool window above the others, shown without taking the keyboard.
//
// From the start of the fade it follows the pointer: a move over the window holds it opaque (the
// move is swallowed), a move elsewhere restarts the wait, and the application turning inactive
// closes it. This watch runs from an application event filter until stopLoop.
//
// Life: make it with new and let go of it once it acts; it deletes itself (deleteLater) when it
// closes or its window closes, its timers with it. GUI thread only.
class NotificationWndController : public QVBaseTradeWindow
{
    Q_OBJECT

public:
    // Codes of doAction; any other code only loads the window, content and title.
    static constexpr quint64 ActionFlyIn = 0;
    static constexpr quint64 ActionFadeOut = 3;
    static constexpr quint64 ActionFlyInThenFade = 4;
    static constexpr quint64 ActionShow = 5;
    // Values of actionStatus.
    static constexpr quint64 StatusFading = 1;
    static constexpr quint64 StatusClosed = 4;
    static constexpr quint64 StatusHeld = 8;
    // Arguments of onMouseAction.
    static constexpr int PointerElsewhere = 0;
    static constexpr int PointerOver = 1;
    static constexpr int Steps = 20;
    static constexpr double AlphaStep = 0.05;
    static constexpr double DefaultWaitTime = 3.0;
    static constexpr int DefaultWidth = 300;
    static constexpr int DefaultHeight = 200;

    // Null members take the shared ones.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        TimerFactory* timers = nullptr;
        ApplicationStateSource* applicationState = nullptr;
        // Whose delegate knows the application's main window.
        TradeAndQuotaMutual* bridge = nullptr;
    };

    NotificationWndController();
    explicit NotificationWndController(const Collaborators& collaborators);
    ~NotificationWndController() override;

    // Fills the last-login slot of TradeWindowHooks: the text, titled "登录回显", shown over the
    // main window for 2 s and faded out over 2 s.
    static void registerLastLoginEcho();

    QString title() const { return m_title; }
    // Shown in the window's bar once it exists; a null text is kept but not shown.
    void setTitle(const QString& title);
    QString lastLoginInfo() const { return m_lastLoginInfo; }
    // An empty text is ignored; "NULL" and "NUL" are kept but never shown. Its line feeds and
    // tabs show as they are.
    void setLastLoginInfo(const QString& html);
    QWidget* parentWnd() const { return m_parentWnd; }
    void setParentWnd(QWidget* parent);
    // Null until the window is built.
    ReadOnlyHtmlView* lastLoginView() const;

    // inTime and timeOut in seconds. Without a parent the main window is taken (none: a zero
    // frame in the screen's corner).
    void doAction(quint64 action, double inTime, double timeOut);
    void onMouseAction(int action);

    void windowDidLoad() override;
    void windowWillClose(const Notification& notification) override;
    // Orders the window in without activating it.
    void showWindow() override;
    void close() override;
    void resetAll();
    void stopLoop();
    void upThemes();

    quint64 actionType() const { return m_actionType; }
    quint64 actionStatus() const { return m_actionStatus; }
    qint64 currentStep() const { return m_currentStep; }
    double waitTime() const { return m_waitTime; }
    QSizeF windowSize() const { return m_windowSize; }
    // Whether the pointer and the application's state are being watched.
    bool isWatching() const { return !m_stopped; }

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* applicationMainWindow() const;
    void showLastLoginInfo();

    QRectF parentFrame() const;
    QRectF stepFrame(qint64 step) const;
    QRectF startingFrame() const;
    QRectF windowFrame() const;
    void setWindowFrame(const QRectF& frame);
    void orderFront();
    void setAlpha(double alpha);

    void stopExistingTimers();
    void actShow();
    void actFlyIn();
    void actFlyInStep();
    void animationDoneTimerFired();
    void actDelayFadeOut();
    void waitingTimerFired();
    void actFadeOut();
    void actFadeOutStep();
    void animationStepTimerFired();
    void runLoop();

    ApplicationStateSource& m_applicationState;
    TradeAndQuotaMutual* m_bridge;
    std::unique_ptr<Timer> m_animationDoneTimer;
    std::unique_ptr<Timer> m_animationStepTimer;
    std::unique_ptr<Timer> m_waitingTimer;
    QPointer<ReadOnlyHtmlView> m_lastLoginView;
    QString m_lastLoginInfo;
    QString m_title;
    QPointer<QWidget> m_parentWnd;
    QSizeF m_windowSize;
    quint64 m_actionType = 0;
    quint64 m_actionStatus = 0;
    qint64 m_currentStep = 0;
    double m_animationDuration = 0;
    double m_animationDuration2 = 0;
    double m_waitTime = DefaultWaitTime;
    // What the fade last set; the window's own opacity keeps only 8 bits.
    double m_alpha = 1.0;
    bool m_stopped = true;
};
