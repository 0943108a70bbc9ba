#pragma once

// A container that lays itself out again after the page's left pane collapsed or expanded.
class PageContainerLeftPane
{
public:
    virtual ~PageContainerLeftPane() = default;
    virtual void leftViewHiddenChange() = 0;
};
