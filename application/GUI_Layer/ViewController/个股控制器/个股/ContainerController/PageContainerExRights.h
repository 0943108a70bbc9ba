#pragma once

// A container whose K-line takes the menu's forward- and backward-adjusted shortcuts.
class PageContainerExRights
{
public:
    virtual ~PageContainerExRights() = default;
    virtual void shortcutKeyToQianFuQuan() = 0;
    virtual void shortcutKeyToHouFuQuan() = 0;
};
