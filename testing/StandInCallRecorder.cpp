/*
 * Hooks an observer onto a StandInCalls that appends each reported call, in order. The destructor
 * clears the observer, so the lambda capturing this is not called after the recorder is gone.
 */
#include "StandInCallRecorder.h"

#include "Public/StandInCalls.h"

StandInCallRecorder::StandInCallRecorder(StandInCalls& calls)
    : m_watched(calls)
{
    m_watched.setObserver([this](const QString& call) { m_calls.append(call); });
}

StandInCallRecorder::~StandInCallRecorder()
{
    m_watched.setObserver({});
}
