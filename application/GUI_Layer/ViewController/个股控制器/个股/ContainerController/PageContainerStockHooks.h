#pragma once

struct Notification;

// A container that follows the self-stock list and the top panels' title data.
class PageContainerStockHooks
{
public:
    virtual ~PageContainerStockHooks() = default;
    // The self-stock list changed: the top panel's self-stock button follows it.
    virtual void actionForSelfStockUpdate() = 0;
    // A top panel's "fkTitleViewDataShouldUpdateNotification"; used only for the container's code.
    virtual void updateFenShiKLineTitle(const Notification& notification) = 0;
};
