/*
 * Builds the index-futures tick list by handing the tick-list base the guZhiQiHuo column set and
 * the given data service.
 */
#include "GuZhiQiHuoRightBottomViewController.h"

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListMember.h"

GuZhiQiHuoRightBottomViewController::GuZhiQiHuoRightBottomViewController(MacDataService* dataService, QObject* parent)
    : TickListViewController(TickListMember::guZhiQiHuo(), dataService, parent)
{
}
