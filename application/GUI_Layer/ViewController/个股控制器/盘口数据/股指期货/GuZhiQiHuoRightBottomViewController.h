#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListViewController.h"

// The index-futures tick list: trades to the second against the previous settlement, with each
// trade's open/close nature and its opening and closing volumes, under column titles. The list
// starts afresh at the opening trade of the financial futures market.
class GuZhiQiHuoRightBottomViewController : public TickListViewController
{
    Q_OBJECT

public:
    // A null service means the shared one.
    explicit GuZhiQiHuoRightBottomViewController(MacDataService* dataService = nullptr, QObject* parent = nullptr);
};
