/*
 * The fund tick list: the shared tick list driven by the fund row of the member table.
 */
#include "FundRightBottomViewController.h"

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListMember.h"

FundRightBottomViewController::FundRightBottomViewController(MacDataService* dataService, QObject* parent)
    : TickListViewController(TickListMember::fund(), dataService, parent)
{
}
