/*
 * Maps the seven menu rows to cycle ids, and back again, through one table. It also puts the check
 * mark on the row named by btnTitle and reports each new selection to the delegate.
 */
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"

#include "GUI_Layer/ViewController/GeGuSubMenuDelegate.h"

#include <array>

namespace {
// Indexed by row in the same order as titles(), so row 3 ("周K") has cycle id 11.
constexpr std::array<qint64, 7> CycleIds{15, 16, 17, 11, 12, 13, 14};
} // namespace

const QStringList& GeguSubMenuViewController::titles()
{
    static const QStringList list{QStringLiteral("1分钟"), QStringLiteral("5分钟"), QStringLiteral("15分钟"),
                                  QStringLiteral("周K"),   QStringLiteral("月K"),   QStringLiteral("季K"),
                                  QStringLiteral("年K")};
    return list;
}

qint64 GeguSubMenuViewController::cycleIdOfRow(qint64 row)
{
    // Any row outside 0..6, including NoRow, gives 0, which is in no row of the table.
    return row >= 0 && row < qint64(CycleIds.size()) ? CycleIds[size_t(row)] : 0;
}

qint64 GeguSubMenuViewController::rowOfCycleId(qint64 cycleId)
{
    for (size_t row = 0; row < CycleIds.size(); ++row) {
        if (CycleIds[row] == cycleId)
            return qint64(row);
    }
    return NoRow;
}

void GeguSubMenuViewController::viewDidLoad()
{
    // Title to cycle id to row, as the host keeps its cycles.
    const qint64 titleRow = titles().indexOf(m_btnTitle);
    // For example, btnTitle "周K" is title row 3, which gives cycle id 11, which gives row 3 again.
    // A title not in the list leaves no row checked.
    setSubSelectedIndex(titleRow < 0 ? NoRow : rowOfCycleId(cycleIdOfRow(titleRow)));
    setShowsCheckMark(true);
    setSubMenuItemsArray(titles());
}

void GeguSubMenuViewController::tableViewSelectionDidChange()
{
    // The stored index is set before the delegate is told and the table is redrawn, so the check
    // mark moves to the new row.
    setSubSelectedIndex(selectedRow());
    subMenuItemSelected();
    reloadData();
}

void GeguSubMenuViewController::subMenuItemSelected()
{
    showProgressIndicator();
    // A delegate that is gone or does not implement GeGuSubMenuDelegate is told nothing, but the
    // spinner is still shown.
    if (auto* delegate = dynamic_cast<GeGuSubMenuDelegate*>(m_delegate.data()))
        delegate->callBackWhenItemSelected(selectedRow());
}
