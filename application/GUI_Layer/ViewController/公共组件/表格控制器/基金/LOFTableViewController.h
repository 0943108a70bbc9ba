/*
 * Declares a fund list that inherits all fund behaviour and overrides only view loading, where it
 * applies its own leaf.
 */
#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/HuShenFundBaseTableViewController.h"

// The list of listed open-ended funds.
class LOFTableViewController : public HuShenFundBaseTableViewController
{
    Q_OBJECT

public:
    using HuShenFundBaseTableViewController::HuShenFundBaseTableViewController;

    void viewDidLoad() override;
};
