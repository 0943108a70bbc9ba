#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListViewController.h"

// The HK stock tick list: volumes in shares, no deal count, no capital-flow switch.
class GangGuRightBottomViewController : public TickListViewController
{
    Q_OBJECT

public:
    // A null service means the shared one.
    explicit GangGuRightBottomViewController(MacDataService* dataService = nullptr, QObject* parent = nullptr);
};
