#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListViewController.h"

// The US stock tick list: as the HK list, with times in New York.
class MeiGuRightBottomViewController : public TickListViewController
{
    Q_OBJECT

public:
    // A null service means the shared one.
    explicit MeiGuRightBottomViewController(MacDataService* dataService = nullptr, QObject* parent = nullptr);
};
