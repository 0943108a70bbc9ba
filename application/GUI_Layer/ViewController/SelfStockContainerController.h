#pragma once

#include "GUI_Layer/ViewController/SelfListContainerController.h"

class ZiXuanGuTableViewController;

// The self-stock page's first tab: the table of the user's self stocks beside the right chart
// column, following "theSelectRowDidChangedNotificationInZixuanTable".
//
// Contract: GUI thread only.
class SelfStockContainerController : public SelfListContainerController
{
    Q_OBJECT

public:
    // Null services: the shared ones (the centre's parts for a null factory).
    explicit SelfStockContainerController(QObject* parent = nullptr, NotificationCenter* center = nullptr,
                                          ContainerPartsFactory* parts = nullptr);

    // The table; null before loading.
    ZiXuanGuTableViewController* ziXuanGuTableVC() const;
    // The leaving: both charts off the data service.
    void deleteOrderForSelfStockCC();

protected:
    void leaveScreen() override;
};
