#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

// The list of Shanghai A shares.
class HuShiAGuTableViewController : public HuShenBaseTableViewController
{
    Q_OBJECT

public:
    using HuShenBaseTableViewController::HuShenBaseTableViewController;

    void viewDidLoad() override;
};
