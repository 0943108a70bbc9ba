/*
 * Registers the shared fund columns under this list's name and applies its own leaf, with the fund
 * fields, after the base view has loaded.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/T0TableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("T0TableViewController"), HuShenFundBaseTableViewController::fundColumns());
}

void T0TableViewController::viewDidLoad()
{
    HuShenFundBaseTableViewController::viewDidLoad();
    applyLeaf({55564, QStringLiteral("T+0Fund"), 366, fundDataTypes()});
}
