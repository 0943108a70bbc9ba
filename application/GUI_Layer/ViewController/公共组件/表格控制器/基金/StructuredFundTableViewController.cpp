/*
 * Registers the shared fund columns for the structured fund list; its view load runs the base
 * first and then applies its own leaf with the fund fields.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/StructuredFundTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("StructuredFundTableViewController"), HuShenFundBaseTableViewController::fundColumns());
}

void StructuredFundTableViewController::viewDidLoad()
{
    HuShenFundBaseTableViewController::viewDidLoad();
    applyLeaf({55313, QStringLiteral("StructuredFund"), 367, fundDataTypes()});
}
