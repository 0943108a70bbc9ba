#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

// The list of all Shanghai and Shenzhen A shares.
class HuShenAGuTableViewController : public HuShenBaseTableViewController
{
    Q_OBJECT

public:
    using HuShenBaseTableViewController::HuShenBaseTableViewController;

    void viewDidLoad() override;
};
