/*
 * Drives one spinner and one refresh button between a busy and an idle state, with a single-shot
 * timer that ends a busy state left running. Starting animates the spinner, hides the button and
 * arms the timer. Stopping halts the spinner, stops the timer and shows the button; this happens
 * when a caller asks or when the timer fires stopShow().
 */
#include "Trade/GUI_Layer/Controls/JYWaitIndicator.h"

#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"

#include <QAbstractButton>

JYWaitIndicator& JYWaitIndicator::shareInstance()
{
    static auto* const indicator = new JYWaitIndicator;
    return *indicator;
}

JYWaitIndicator::JYWaitIndicator(TimerFactory* timers, std::chrono::milliseconds timeout)
    : m_timers(timers ? *timers : TimerFactory::sharedInstance())
    , m_timeout(timeout)
{
}

JYWaitIndicator::~JYWaitIndicator() = default;

void JYWaitIndicator::setProgressIndicator(JYProgressIndicator* spinner, QAbstractButton* refreshButton)
{
    if (!spinner || !refreshButton)
        return;
    // Both slots are QPointers, so once a bound view is destroyed its slot reads null and the next
    // pair call can fill it again.
    if (!m_progressIndicator)
        m_progressIndicator = spinner;
    if (!m_refreshBtn)
        m_refreshBtn = refreshButton;
}

void JYWaitIndicator::setProgressIndicatorStart(bool start)
{
    // Without a spinner the timer is never armed, so isBusy() stays false.
    if (!m_progressIndicator)
        return;
    if (start) {
        m_progressIndicator->startAnimation();
        armTimeout();
    } else {
        m_progressIndicator->stopAnimation();
        if (m_timeoutTimer)
            m_timeoutTimer->stop();
    }
    if (m_refreshBtn)
        m_refreshBtn->setHidden(start);
}

void JYWaitIndicator::armTimeout()
{
    // The timer is created on the first start and reused after that; it is owned here, so it goes
    // when the indicator does.
    if (!m_timeoutTimer)
        m_timeoutTimer = m_timers.create([this] { stopShow(); });
    m_timeoutTimer->start(m_timeout, Timer::Mode::SingleShot);
}

void JYWaitIndicator::setProgressIndicatorColor(const QColor& color)
{
    if (color.isValid() && m_progressIndicator)
        m_progressIndicator->setColor(color);
}

JYProgressIndicator* JYWaitIndicator::progressIndicator() const
{
    return m_progressIndicator;
}

void JYWaitIndicator::setProgressIndicator(JYProgressIndicator* spinner)
{
    m_progressIndicator = spinner;
}

QAbstractButton* JYWaitIndicator::refreshBtn() const
{
    return m_refreshBtn;
}

void JYWaitIndicator::setRefreshBtn(QAbstractButton* button)
{
    m_refreshBtn = button;
}

bool JYWaitIndicator::isBusy() const
{
    return m_timeoutTimer && m_timeoutTimer->isActive();
}
