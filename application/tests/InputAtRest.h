#pragma once

#include <QPoint>

// Mouse and keyboard as a user leaves them while not touching the program: the pointer outside
// every window, no mouse button and no modifier key held. A test that moves the pointer, or
// leaves a button or modifier down, keeps one for its whole length, made before it shows a
// window: what it enters then depends on its own moves alone, not on where an earlier test left
// the pointer (a move onto the spot the pointer is already on delivers nothing, and a window
// shown under it is entered at once). At its end the pointer goes back where it was, with nothing
// held.
class InputAtRest
{
public:
    InputAtRest();
    ~InputAtRest();
    InputAtRest(const InputAtRest&) = delete;
    InputAtRest& operator=(const InputAtRest&) = delete;

    // Brings it to rest now; the test binary starts so.
    static void settle();

private:
    QPoint m_pointerFound;
};
