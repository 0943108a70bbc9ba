/*
 * Sets up the FengXianJingShiGu list: it registers the shared A-share columns at static
 * initialization and, after the base viewDidLoad, applies block 56262 with the shared A-share data
 * types.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/FengXianJingShiGuTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("FengXianJingShiGuTableViewController"), HuShenBaseTableViewController::aShareColumns());
}

void FengXianJingShiGuTableViewController::viewDidLoad()
{
    HuShenBaseTableViewController::viewDidLoad();
    applyLeaf({56262, QStringLiteral("FengXianJingShiGuStock"), 326, aShareDataTypes()});
}
