/*
 * Registers the A-share layout under this class name at load; after the base view load it applies
 * leaf settings 61437, ZhongXiaoBanStock, 324 and the A-share types.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ZhongXiaoBanTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("ZhongXiaoBanTableViewController"), HuShenBaseTableViewController::aShareColumns());
}

void ZhongXiaoBanTableViewController::viewDidLoad()
{
    HuShenBaseTableViewController::viewDidLoad();
    applyLeaf({61437, QStringLiteral("ZhongXiaoBanStock"), 324, aShareDataTypes()});
}
