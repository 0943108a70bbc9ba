#pragma once

#include <QPointer>

#include <chrono>
#include <memory>

class JYProgressIndicator;
class QAbstractButton;
class QColor;
class Timer;
class TimerFactory;

// Pairs one spinner with one refresh button: busy, the spinner turns in place of the hidden
// button; idle, the spinner stops and the button shows again. The first pair bound stays until
// its views go (held weakly); without a spinner, start and stop touch nothing, not even the
// button. A busy state that nobody ends (a reply that never comes) stops by itself after the
// time-out. The shared instance serves the account panel and its information view; each query
// table keeps one of its own. GUI thread only.
class JYWaitIndicator
{
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{15000};

    // Never destroyed.
    static JYWaitIndicator& shareInstance();

    // A null factory means the shared one.
    explicit JYWaitIndicator(TimerFactory* timers = nullptr, std::chrono::milliseconds timeout = DefaultTimeout);
    ~JYWaitIndicator();
    JYWaitIndicator(const JYWaitIndicator&) = delete;
    JYWaitIndicator& operator=(const JYWaitIndicator&) = delete;

    // Only with both present; each slot is filled only while it is empty.
    void setProgressIndicator(JYProgressIndicator* spinner, QAbstractButton* refreshButton);
    void stratShow() { setProgressIndicatorStart(true); }
    void stopShow() { setProgressIndicatorStart(false); }
    void setProgressIndicatorStart(bool start);
    void setProgressIndicatorColor(const QColor& color);

    JYProgressIndicator* progressIndicator() const;
    void setProgressIndicator(JYProgressIndicator* spinner);
    QAbstractButton* refreshBtn() const;
    void setRefreshBtn(QAbstractButton* button);
    // Started and neither stopped nor timed out since.
    bool isBusy() const;

private:
    void armTimeout();

    TimerFactory& m_timers;
    const std::chrono::milliseconds m_timeout;
    QPointer<JYProgressIndicator> m_progressIndicator;
    QPointer<QAbstractButton> m_refreshBtn;
    std::unique_ptr<Timer> m_timeoutTimer;
};
