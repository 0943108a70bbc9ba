/*
 * Sets up the ChuangYeBan list: it registers the shared A-share columns at static initialization
 * and, after the base viewDidLoad, applies block 53220 with the shared data types.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ChuangYeBanTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("ChuangYeBanTableViewController"), HuShenBaseTableViewController::aShareColumns());
}

void ChuangYeBanTableViewController::viewDidLoad()
{
    HuShenBaseTableViewController::viewDidLoad();
    applyLeaf({53220, QStringLiteral("ChuangYeBanStock"), 325, aShareDataTypes()});
}
