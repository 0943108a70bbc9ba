/*
 * Registers the A-share layout under this class name at load; after the base view load it applies
 * leaf settings 27, ShenShiAGuStock, 323 and the A-share types.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ShenShiAGuTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("ShenShiAGuTableViewController"), HuShenBaseTableViewController::aShareColumns());
}

void ShenShiAGuTableViewController::viewDidLoad()
{
    HuShenBaseTableViewController::viewDidLoad();
    applyLeaf({27, QStringLiteral("ShenShiAGuStock"), 323, aShareDataTypes()});
}
