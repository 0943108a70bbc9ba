#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListViewController.h"

// The fund tick list: three price decimals, invalid trades filtered out, the capital-flow button hidden.
class FundRightBottomViewController : public TickListViewController
{
    Q_OBJECT

public:
    // A null service means the shared one.
    explicit FundRightBottomViewController(MacDataService* dataService = nullptr, QObject* parent = nullptr);
};
