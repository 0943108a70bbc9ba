#pragma once

#include <chrono>

// One timer made by a TimerFactory; it runs the callback given to the factory.
//
// Contract: use a timer on the thread that created it (the GUI thread in practice).
// start() (re)starts the period from now, cancelling a pending shot. A single-shot
// timer is inactive once it has fired. Destroying a timer stops it, and a timer may
// be destroyed from inside its own callback.
class Timer
{
public:
    enum class Mode { SingleShot, Repeating };

    virtual ~Timer() = default;

    virtual void start(std::chrono::milliseconds interval, Mode mode) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};
