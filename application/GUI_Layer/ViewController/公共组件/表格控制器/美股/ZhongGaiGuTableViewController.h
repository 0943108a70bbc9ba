#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/MeiGuBaseTableViewController.h"

// The list of US-listed Chinese companies; its page is asked as type 5.
class ZhongGaiGuTableViewController : public MeiGuBaseTableViewController
{
    Q_OBJECT

public:
    using MeiGuBaseTableViewController::MeiGuBaseTableViewController;

    void viewDidLoad() override;
};
