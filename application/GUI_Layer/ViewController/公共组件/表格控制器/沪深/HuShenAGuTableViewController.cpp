/*
 * Registers the shared A-share columns under this class's name at static initialization;
 * viewDidLoad runs the base setup, then applies this list's leaf.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenAGuTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("HuShenAGuTableViewController"), HuShenBaseTableViewController::aShareColumns());
}

void HuShenAGuTableViewController::viewDidLoad()
{
    HuShenBaseTableViewController::viewDidLoad();
    applyLeaf({14, QStringLiteral("HuShenAGuStock"), 321, aShareDataTypes()});
}
