/*
 * Supplies the single row title of the information sub-menu and sets it when the view loads.
 */
#include "GUI_Layer/ViewController/ShowInfoSubMenuController.h"

const QStringList& ShowInfoSubMenuController::titles()
{
    static const QStringList list{QStringLiteral("信息地雷")};
    return list;
}

void ShowInfoSubMenuController::viewDidLoad()
{
    setSubMenuItemsArray(titles());
}
