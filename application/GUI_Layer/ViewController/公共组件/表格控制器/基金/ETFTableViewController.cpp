/*
 * Gives the ETF list the shared fund columns under its own name and, after the base load, its own
 * leaf settings.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ETFTableViewController.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("ETFTableViewController"), HuShenFundBaseTableViewController::fundColumns());
}

void ETFTableViewController::viewDidLoad()
{
    HuShenFundBaseTableViewController::viewDidLoad();
    applyLeaf({53235, QStringLiteral("ETFFund"), 364, fundDataTypes()});
}
