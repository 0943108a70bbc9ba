#pragma once

#include <QStringList>

class StandInCalls;

// Records what a stand-in was asked to do (its StandInCalls), in order; detaches when destroyed.
class StandInCallRecorder
{
public:
    explicit StandInCallRecorder(StandInCalls& calls);
    ~StandInCallRecorder();
    StandInCallRecorder(const StandInCallRecorder&) = delete;
    StandInCallRecorder& operator=(const StandInCallRecorder&) = delete;

    const QStringList& calls() const { return m_calls; }
    int count(const QString& call) const { return int(m_calls.count(call)); }
    void clear() { m_calls.clear(); }

private:
    StandInCalls& m_watched;
    QStringList m_calls;
};
