/*
 * Specializes the self-list container for the self-stock table. It gives the base the table's
 * class name and its selection notification, and on leaving the screen it cancels both charts'
 * pushes.
 */
#include "GUI_Layer/ViewController/SelfStockContainerController.h"

#include "GUI_Layer/ViewController/ZiXuanGuTableViewController.h"
#include "Public/AppNotifications.h"

SelfStockContainerController::SelfStockContainerController(QObject* parent, NotificationCenter* center,
                                                           ContainerPartsFactory* parts)
    : SelfListContainerController({QString::fromLatin1(ZiXuanGuTableViewController::staticMetaObject.className()),
                                   AppNotification::theSelectRowDidChangedNotificationInZixuanTable},
                                  parent, center, parts)
{
}

ZiXuanGuTableViewController* SelfStockContainerController::ziXuanGuTableVC() const
{
    // qobject_cast gives null before loading, or when the list is of another class.
    return qobject_cast<ZiXuanGuTableViewController*>(table());
}

void SelfStockContainerController::deleteOrderForSelfStockCC()
{
    deleteOrderAllFenShiView();
}

void SelfStockContainerController::leaveScreen()
{
    deleteOrderForSelfStockCC();
}
