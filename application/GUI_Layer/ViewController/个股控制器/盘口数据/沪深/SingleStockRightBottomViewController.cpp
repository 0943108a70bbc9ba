/*
 * Makes the A-share tick list from the A-share member and the given data service.
 */
#include "SingleStockRightBottomViewController.h"

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListMember.h"

SingleStockRightBottomViewController::SingleStockRightBottomViewController(MacDataService* dataService, QObject* parent)
    : TickListViewController(TickListMember::aShare(), dataService, parent)
{
}
