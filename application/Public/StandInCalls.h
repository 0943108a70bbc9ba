#pragma once

#include <QString>

#include <functional>

// What a stand-in (a class kept in place until its own subsystem is built) was asked to do,
// told to one observer, a test recorder (testing/StandInCallRecorder). Only stand-ins carry
// it; the real classes replace them together with it.
class StandInCalls
{
public:
    using Observer = std::function<void(const QString& call)>;

    void setObserver(Observer observer) { m_observer = std::move(observer); }
    void record(const QString& call) const
    {
        if (m_observer)
            m_observer(call);
    }

private:
    Observer m_observer;
};
