/*
 * Registers the shared A-share columns at static initialization; viewDidLoad applies this list's
 * own leaf after the base setup.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShiAGuTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("HuShiAGuTableViewController"), HuShenBaseTableViewController::aShareColumns());
}

void HuShiAGuTableViewController::viewDidLoad()
{
    HuShenBaseTableViewController::viewDidLoad();
    applyLeaf({21, QStringLiteral("HuShiAGuStock"), 322, aShareDataTypes()});
}
