#include "Platform/TimerFactory.h"

#include "Platform/Timer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

class EventLoopTimer final : public Timer
{
public:
    explicit EventLoopTimer(std::function<void()> onTimeout)
        : m_onTimeout(std::move(onTimeout))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A copy: the callback may destroy this timer.
            auto onTimeout = m_onTimeout;
            onTimeout();
        });
    }

    void start(std::chrono::milliseconds interval, Mode mode) override
    {
        m_timer.setSingleShot(mode == Mode::SingleShot);
        m_timer.start(interval);
    }

    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    std::function<void()> m_onTimeout;
    QTimer m_timer;
};

class EventLoopTimerFactory final : public TimerFactory
{
public:
    std::unique_ptr<Timer> create(std::function<void()> onTimeout) override
    {
        return std::make_unique<EventLoopTimer>(std::move(onTimeout));
    }
};

} // namespace

TimerFactory::~TimerFactory() = default;

void TimerFactory::singleShot(std::chrono::milliseconds delay, const QObject* context, std::function<void()> work)
{
    const bool guarded = context != nullptr;
    QPointer<const QObject> guard(context);
    auto holder = std::make_shared<const Timer*>(nullptr);
    auto timer = create([this, guarded, guard, holder, work = std::move(work)] {
        release(*holder);
        if (!guarded || guard)
            work();
    });
    *holder = timer.get();
    timer->start(delay, Timer::Mode::SingleShot);
    m_singleShots.push_back(std::move(timer));
}

void TimerFactory::release(const Timer* timer)
{
    auto found = std::find_if(m_singleShots.begin(), m_singleShots.end(),
                              [timer](const auto& held) { return held.get() == timer; });
    if (found != m_singleShots.end())
        m_singleShots.erase(found);
}

TimerFactory& TimerFactory::sharedInstance()
{
    static auto* factory = new EventLoopTimerFactory;
    return *factory;
}
