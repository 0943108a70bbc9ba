/*
 * Registers this table's column layout under the class name during static initialisation. On view
 * load, it installs the constituent field list after the base view has loaded.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuTableController.h"

using namespace Qt::StringLiterals;

namespace {
// Builds a column keyed by the field id as text, 64 wide unless a width is given, with its last
// member always true.
QVListTableModel::Column column(int id, const QString& title, int width = 64)
{
    return {QString::number(id), title, width, true};
}

[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(u"BanKuaiGeGuTableController"_s, BanKuaiGeGuTableController::columns());
}

QList<int> BanKuaiGeGuTableController::banKuaiGeGuDataTypes()
{
    return {5, 55, 199112, 10, 48, 331074, 592888, 1968584, 1771976, 8, 9, 2034120, 592920, 19, 14, 15, 3541450, 3475914, 6};
}

QVQuoteListLayout::Columns BanKuaiGeGuTableController::columns()
{
    return {column(55, u"名称"_s, 76),       column(10, u"最新"_s),      column(199112, u"涨幅%"_s),
            column(48, u"涨速%"_s),          column(1968584, u"换手%"_s), column(1771976, u"量比"_s),
            column(8, u"最高"_s),            column(9, u"最低"_s),       column(2034120, u"市盈(动)"_s),
            column(19, u"金额"_s, 76),       column(3541450, u"总市值"_s, 80), column(5, u"代码"_s)};
}

void BanKuaiGeGuTableController::viewDidLoad()
{
    BanKuaiGeGuBaseTableViewController::viewDidLoad();
    // Set after the base viewDidLoad, so these fields are the ones in force.
    setDataTypes(banKuaiGeGuDataTypes());
}
