/*
 * Makes the US stock tick list, which is the shared tick list controller set up with
 * TickListMember::meiGu().
 */
#include "MeiGuRightBottomViewController.h"

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListMember.h"

MeiGuRightBottomViewController::MeiGuRightBottomViewController(MacDataService* dataService, QObject* parent)
    : TickListViewController(TickListMember::meiGu(), dataService, parent)
{
}
