/*
 * Registers the fund column layout under this list's name; viewDidLoad then applies the list's own
 * leaf with the shared fund fields.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/LOFTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("LOFTableViewController"), HuShenFundBaseTableViewController::fundColumns());
}

void LOFTableViewController::viewDidLoad()
{
    HuShenFundBaseTableViewController::viewDidLoad();
    applyLeaf({61324, QStringLiteral("LOFFund"), 365, fundDataTypes()});
}
