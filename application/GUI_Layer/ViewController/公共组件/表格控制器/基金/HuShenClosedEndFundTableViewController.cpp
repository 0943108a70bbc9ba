/*
 * Registers the shared fund layout for this closed-end fund list and, once the base view has
 * loaded, applies its leaf with the fund fields.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/HuShenClosedEndFundTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("HuShenClosedEndFundTableViewController"), HuShenFundBaseTableViewController::fundColumns());
}

void HuShenClosedEndFundTableViewController::viewDidLoad()
{
    HuShenFundBaseTableViewController::viewDidLoad();
    applyLeaf({6, QStringLiteral("HuShenClosedEndFund"), 361, fundDataTypes()});
}
