/*
 * Registers the shared fund columns for the Shanghai closed-end fund list and, after the base view
 * has loaded, applies its leaf with the fund fields.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ShangHaiClosedEndFundTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("ShangHaiClosedEndFundTableViewController"), HuShenFundBaseTableViewController::fundColumns());
}

void ShangHaiClosedEndFundTableViewController::viewDidLoad()
{
    HuShenFundBaseTableViewController::viewDidLoad();
    applyLeaf({4, QStringLiteral("ShangHaiClosedEndFund"), 362, fundDataTypes()});
}
