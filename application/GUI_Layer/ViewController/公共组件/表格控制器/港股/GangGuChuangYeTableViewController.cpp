/*
 * Registers the Hong Kong layout under this class name at load; after the base view load it
 * applies leaf settings 61165, GangGuStock, 343 and the Hong Kong types.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuChuangYeTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("GangGuChuangYeTableViewController"), GangGuBaseTableViewController::gangGuColumns());
}

void GangGuChuangYeTableViewController::viewDidLoad()
{
    GangGuBaseTableViewController::viewDidLoad();
    applyLeaf({61165, QStringLiteral("GangGuStock"), 343, gangGuDataTypes()});
}
