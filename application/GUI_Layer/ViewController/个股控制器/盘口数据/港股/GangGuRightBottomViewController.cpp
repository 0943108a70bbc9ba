/*
 * Sets up the HK stock tick list by passing TickListMember::gangGu() and the data service to
 * TickListViewController.
 */
#include "GangGuRightBottomViewController.h"

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListMember.h"

GangGuRightBottomViewController::GangGuRightBottomViewController(MacDataService* dataService, QObject* parent)
    : TickListViewController(TickListMember::gangGu(), dataService, parent)
{
}
