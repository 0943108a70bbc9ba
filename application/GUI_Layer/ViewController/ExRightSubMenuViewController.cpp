/*
 * Fills the menu from titles with the check mark on btnTitle's row. A pick moves the mark and
 * reports the row to a delegate that handles it.
 */
#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"

#include "GUI_Layer/ViewController/ExRightSwitchDelegate.h"

const QStringList& ExRightSubMenuViewController::titles()
{
    static const QStringList list{QStringLiteral("  除权"), QStringLiteral("  前复权"), QStringLiteral("  后复权")};
    return list;
}

const QStringList& ExRightSubMenuViewController::states()
{
    static const QStringList list{QString(), QStringLiteral("fuquan=Q"), QStringLiteral("fuquan=B")};
    return list;
}

void ExRightSubMenuViewController::viewDidLoad()
{
    setShowsCheckMark(true);
    setSubMenuItemsArray(titles());
    setSubSelectedIndex(rowOfTitle(m_btnTitle));
    reloadData();
}

void ExRightSubMenuViewController::tableViewSelectionDidChange()
{
    const qint64 row = selectedRow();
    setSubSelectedIndex(row);
    // The delegate is weak and is cast at each pick. If it is gone or does not handle the choice,
    // only the check mark moves.
    auto* delegate = dynamic_cast<ExRightSwitchDelegate*>(m_delegate.data());
    if (delegate && delegate->handlesExRightSubMenuItemSelected())
        delegate->exRightSubMenuItemSelected(row);
    reloadData();
}
