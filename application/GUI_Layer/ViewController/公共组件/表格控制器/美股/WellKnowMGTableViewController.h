#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/MeiGuBaseTableViewController.h"

// The list of well-known US stocks.
class WellKnowMGTableViewController : public MeiGuBaseTableViewController
{
    Q_OBJECT

public:
    using MeiGuBaseTableViewController::MeiGuBaseTableViewController;

    void viewDidLoad() override;
};
