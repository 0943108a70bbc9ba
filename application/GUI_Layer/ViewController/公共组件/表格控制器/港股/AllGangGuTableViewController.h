#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuBaseTableViewController.h"

// The list of all Hong Kong stocks.
class AllGangGuTableViewController : public GangGuBaseTableViewController
{
    Q_OBJECT

public:
    using GangGuBaseTableViewController::GangGuBaseTableViewController;

    void viewDidLoad() override;
};
