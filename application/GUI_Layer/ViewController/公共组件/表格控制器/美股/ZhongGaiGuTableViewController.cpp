/*
 * Registers the shared US-stock columns under this controller's name during static initialization,
 * then on load runs the base setup before applying its own leaf.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/ZhongGaiGuTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("ZhongGaiGuTableViewController"), MeiGuBaseTableViewController::columns());
}

void ZhongGaiGuTableViewController::viewDidLoad()
{
    MeiGuBaseTableViewController::viewDidLoad();
    applyLeaf({56051, QStringLiteral("MeiGuStock"), 352, selectedStocksDataTypes()});
}
