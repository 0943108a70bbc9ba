/*
 * Registers the Hong Kong layout under this class name at load; after the base view load it
 * applies leaf settings 61166, GangGuStock, 342 and the Hong Kong types.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuZhuBanTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("GangGuZhuBanTableViewController"), GangGuBaseTableViewController::gangGuColumns());
}

void GangGuZhuBanTableViewController::viewDidLoad()
{
    GangGuBaseTableViewController::viewDidLoad();
    applyLeaf({61166, QStringLiteral("GangGuStock"), 342, gangGuDataTypes()});
}
