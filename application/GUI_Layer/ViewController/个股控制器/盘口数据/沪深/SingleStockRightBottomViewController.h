#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListViewController.h"

// The A-share tick list, with the switch to the capital-flow pie.
class SingleStockRightBottomViewController : public TickListViewController
{
    Q_OBJECT

public:
    // A null service means the shared one.
    explicit SingleStockRightBottomViewController(MacDataService* dataService = nullptr, QObject* parent = nullptr);
};
