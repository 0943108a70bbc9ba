#pragma once

// A container that takes a stock: the host hands it its parameters, then asks it to reload.
class PageContainerUpdating
{
public:
    virtual ~PageContainerUpdating() = default;
    // Reloads charts, panels and news for the stock in the container's parameters.
    virtual void updatePageControllerView() = 0;
};
