#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuBaseTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

// The constituents table of the related-quotes pane of the single-stock page.
class BanKuaiGeGuTableController : public BanKuaiGeGuBaseTableViewController
{
    Q_OBJECT

public:
    using BanKuaiGeGuBaseTableViewController::BanKuaiGeGuBaseTableViewController;

    static QList<int> banKuaiGeGuDataTypes();
    static QVQuoteListLayout::Columns columns();

    void viewDidLoad() override;
};
