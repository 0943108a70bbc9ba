#pragma once

struct PageInputEvent;

// A container that takes the page's horizontal scrolls and magnify gestures (its charts zoom
// and page with them).
class PageContainerGestures
{
public:
    virtual ~PageContainerGestures() = default;
    virtual void passScrollingToGeGuWithEvent(const PageInputEvent& event) = 0;
    virtual void passMagnifyToGeGuWithEvent(const PageInputEvent& event) = 0;
};
