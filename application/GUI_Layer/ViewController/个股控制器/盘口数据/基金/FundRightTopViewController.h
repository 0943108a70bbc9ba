#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/沪深/SingleStockRightTopViewController.h"

// The quote panel at the top of the fund page's right column: the A-share panel's look over a
// FundRightTopModel, with a seven-row statistics table and a forum button that always shows.
class FundRightTopViewController : public SingleStockRightTopViewController
{
    Q_OBJECT

public:
    explicit FundRightTopViewController(const RightTopPanelModel::Services& dataServices = {},
                                        const Services& services = {}, QObject* parent = nullptr);
};
