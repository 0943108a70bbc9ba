/*
 * Registers the shared US-stock columns under this controller's name during static initialization;
 * on load it runs the base setup before applying its own leaf.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/WellKnowMGTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("WellKnowMGTableViewController"), MeiGuBaseTableViewController::columns());
}

void WellKnowMGTableViewController::viewDidLoad()
{
    MeiGuBaseTableViewController::viewDidLoad();
    applyLeaf({54148, QStringLiteral("MeiGuStock"), 353, selectedStocksDataTypes()});
}
