#pragma once

#include "GUI_Layer/ViewController/SelfListContainerController.h"

class RecentlyTableViewController;

// The self-stock page's second tab: the table of the recently viewed stocks beside the right
// chart column, following "theSelectRowDidChangedNotificationInRecentlyTable".
//
// Contract: GUI thread only.
class RecentlyStockContainerController : public SelfListContainerController
{
    Q_OBJECT

public:
    // Null services: the shared ones (the centre's parts for a null factory).
    explicit RecentlyStockContainerController(QObject* parent = nullptr, NotificationCenter* center = nullptr,
                                              ContainerPartsFactory* parts = nullptr);

    // The table; null before loading.
    RecentlyTableViewController* recentlyTableVC() const;
    // The leaving: both charts off the data service.
    void deleteOrderForRecentlyStockCC();

protected:
    void leaveScreen() override;
};
