#pragma once

#include "Trade/QVInstanceIDMan.h"

// The instance id of a trade view or window: taken from the shared QVInstanceIDMan when its owner
// is built (a window: when its window is), given back when the owner goes, after the owner has
// left the routing tables. GUI thread only, as the source is.
class HeldInstanceID
{
public:
    HeldInstanceID() = default;
    HeldInstanceID(const HeldInstanceID&) = delete;
    HeldInstanceID& operator=(const HeldInstanceID&) = delete;

    // A new id in place of none.
    void take();
    // The id back to the source, once; none held afterwards.
    void giveBack();
    // The held id; while none is held, a fresh id for this one call, not kept.
    qint64 get() const;
    bool isHeld() const { return m_id != QVInstanceIDMan::NoInstanceID; }

private:
    qint64 m_id = QVInstanceIDMan::NoInstanceID;
};
