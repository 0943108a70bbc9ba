/*
 * Registers the Hong Kong layout under this class name at load; after the base view load it
 * applies leaf settings 11, GangGuStock, 341 and the Hong Kong types.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/AllGangGuTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("AllGangGuTableViewController"), GangGuBaseTableViewController::gangGuColumns());
}

void AllGangGuTableViewController::viewDidLoad()
{
    GangGuBaseTableViewController::viewDidLoad();
    applyLeaf({11, QStringLiteral("GangGuStock"), 341, gangGuDataTypes()});
}
