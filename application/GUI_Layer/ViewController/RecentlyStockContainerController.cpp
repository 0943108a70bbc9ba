/*
 * Specialises the self-list container for the recent table by passing the base the table class's
 * meta-object name and the recent-table selection notification. Leaving the screen does nothing
 * but remove the chart orders.
 */
#include "GUI_Layer/ViewController/RecentlyStockContainerController.h"

#include "GUI_Layer/ViewController/RecentlyTableViewController.h"
#include "Public/AppNotifications.h"

RecentlyStockContainerController::RecentlyStockContainerController(QObject* parent, NotificationCenter* center,
                                                                   ContainerPartsFactory* parts)
    : SelfListContainerController({QString::fromLatin1(RecentlyTableViewController::staticMetaObject.className()),
                                   AppNotification::theSelectRowDidChangedNotificationInRecentlyTable},
                                  parent, center, parts)
{
}

RecentlyTableViewController* RecentlyStockContainerController::recentlyTableVC() const
{
    // Also null when the base's table is of another class.
    return qobject_cast<RecentlyTableViewController*>(table());
}

void RecentlyStockContainerController::deleteOrderForRecentlyStockCC()
{
    deleteOrderAllFenShiView();
}

void RecentlyStockContainerController::leaveScreen()
{
    deleteOrderForRecentlyStockCC();
}
