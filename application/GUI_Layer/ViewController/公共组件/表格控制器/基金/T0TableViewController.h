/*
 * Declares the T+0 fund list: a HuShenFundBaseTableViewController that keeps its base constructors
 * and overrides only viewDidLoad.
 */
#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/HuShenFundBaseTableViewController.h"

// The list of funds traded T+0.
class T0TableViewController : public HuShenFundBaseTableViewController
{
    Q_OBJECT

public:
    using HuShenFundBaseTableViewController::HuShenFundBaseTableViewController;

    void viewDidLoad() override;
};
