/*
 * Timers that fire only when advance() is called, driven by a schedule shared between the factory
 * and every timer it creates. Each timer adds itself to the schedule's list when built and removes
 * itself when destroyed. start() and each repeat stamp a due time and a new sequence number.
 * advance() picks the earliest active timer due by the target, with ties going to the lower
 * sequence. It moves the clock to that timer's due time, fires it, and rescans, so timers started,
 * stopped or destroyed by a callback are seen in the same advance.
 */
#include "FakeTimerFactory.h"

#include "Platform/Timer.h"

#include <algorithm>
#include <vector>

namespace {
class FakeTimer;
}

// Shared by the factory and its timers, so either may go first.
struct FakeTimerSchedule
{
    FakeClock clock;
    std::vector<FakeTimer*> timers;
    quint64 nextSequence = 0;
};

namespace {

class FakeTimer final : public Timer
{
public:
    FakeTimer(std::shared_ptr<FakeTimerSchedule> schedule, std::function<void()> onTimeout)
        : m_schedule(std::move(schedule))
        , m_onTimeout(std::move(onTimeout))
    {
        m_schedule->timers.push_back(this);
    }

    ~FakeTimer() override { std::erase(m_schedule->timers, this); }

    void start(std::chrono::milliseconds interval, Mode mode) override
    {
        m_mode = mode;
        // Negative intervals become zero, so a single shot started with -5 ms is due at the
        // current time.
        m_interval = std::max(interval, std::chrono::milliseconds(0));
        // A repeating timer with no period would fire forever within one advance.
        if (m_mode == Mode::Repeating)
            m_interval = std::max(m_interval, std::chrono::milliseconds(1));
        // Starting an already active timer replaces its due time and sequence, so it counts as
        // started last.
        schedule(m_schedule->clock.elapsed() + m_interval);
    }

    // Only the flag changes; nextDue skips inactive timers whatever their due time.
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    std::chrono::milliseconds due() const { return m_due; }
    quint64 sequence() const { return m_sequence; }

    void fire()
    {
        // A repeating timer is rescheduled from its previous due time, not from the clock, before
        // its callback runs, so the callback can stop it. With a 10 ms period, advancing 35 ms
        // fires it at 10, 20 and 30.
        if (m_mode == Mode::SingleShot)
            m_active = false;
        else
            schedule(m_due + m_interval);
        // The copy keeps the callback alive even if running it destroys this timer and its member.
        auto onTimeout = m_onTimeout; // the callback may destroy this timer
        onTimeout();
    }

private:
    void schedule(std::chrono::milliseconds due)
    {
        m_active = true;
        m_due = due;
        // The counter only grows, so among timers due at the same time the one scheduled first
        // fires first.
        m_sequence = m_schedule->nextSequence++;
    }

    std::shared_ptr<FakeTimerSchedule> m_schedule;
    std::function<void()> m_onTimeout;
    Mode m_mode = Mode::SingleShot;
    std::chrono::milliseconds m_interval{0};
    std::chrono::milliseconds m_due{0};
    quint64 m_sequence = 0;
    bool m_active = false;
};

// Linear scan for the active timer with the smallest due time not after the limit, the lower
// sequence winning ties; null when none is due.
FakeTimer* nextDue(const std::vector<FakeTimer*>& timers, std::chrono::milliseconds limit)
{
    FakeTimer* next = nullptr;
    for (FakeTimer* timer : timers) {
        if (!timer->isActive() || timer->due() > limit)
            continue;
        if (!next || timer->due() < next->due()
            || (timer->due() == next->due() && timer->sequence() < next->sequence()))
            next = timer;
    }
    return next;
}

} // namespace

FakeTimerFactory::FakeTimerFactory()
    : m_schedule(std::make_shared<FakeTimerSchedule>())
{
}

FakeTimerFactory::~FakeTimerFactory() = default;

std::unique_ptr<Timer> FakeTimerFactory::create(std::function<void()> onTimeout)
{
    return std::make_unique<FakeTimer>(m_schedule, std::move(onTimeout));
}

FakeClock& FakeTimerFactory::clock()
{
    return m_schedule->clock;
}

void FakeTimerFactory::advance(std::chrono::milliseconds step)
{
    FakeClock& clock = m_schedule->clock;
    const auto target = clock.elapsed() + step;
    while (FakeTimer* timer = nextDue(m_schedule->timers, target)) {
        // The clock is moved to the due time first, so the callback reads the time it was due at.
        clock.advance(timer->due() - clock.elapsed());
        timer->fire();
    }
    // After the last due timer the clock goes the rest of the way. From 0 with a 25 ms step and a
    // timer due at 10, the clock stops at 10 to fire it and then ends at 25.
    clock.advance(target - clock.elapsed());
}

int FakeTimerFactory::activeTimerCount() const
{
    // Fired single shots and stopped timers are not counted.
    return int(std::count_if(m_schedule->timers.begin(), m_schedule->timers.end(),
                             [](const FakeTimer* timer) { return timer->isActive(); }));
}
