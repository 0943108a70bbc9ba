/*
 * Registers the US layout under this class name at load; after the base view load it applies leaf
 * settings 56391, MeiGuStock, 351 and all-stock types.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/AllMeiGuTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("AllMeiGuTableViewController"), MeiGuBaseTableViewController::columns());
}

void AllMeiGuTableViewController::viewDidLoad()
{
    MeiGuBaseTableViewController::viewDidLoad();
    applyLeaf({56391, QStringLiteral("MeiGuStock"), 351, allStocksDataTypes()});
}
