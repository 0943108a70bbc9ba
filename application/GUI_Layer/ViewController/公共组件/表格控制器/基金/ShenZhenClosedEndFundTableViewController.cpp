/*
 * Registers the shared fund columns for the Shenzhen closed-end fund list and, after the base view
 * has loaded, applies its leaf with the fund fields.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ShenZhenClosedEndFundTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("ShenZhenClosedEndFundTableViewController"), HuShenFundBaseTableViewController::fundColumns());
}

void ShenZhenClosedEndFundTableViewController::viewDidLoad()
{
    HuShenFundBaseTableViewController::viewDidLoad();
    applyLeaf({5, QStringLiteral("ShenZhenClosedEndFund"), 363, fundDataTypes()});
}
