/*
 * Tracks whether the pop-up list is open and, just before it opens, gives its rows index widgets
 * from the delegate. The flag is set before the fill because setTableViewDelegate() does nothing
 * while the list is closed.
 */
#include "Trade/GUI_Layer/Controls/NSComboboxEx.h"

#include "Trade/GUI_Layer/Controls/ComboBoxTableViewDelegate.h"

#include <QAbstractItemView>

NSComboboxEx::NSComboboxEx(QWidget* parent)
    : QComboBox(parent)
{
}

void NSComboboxEx::showPopup()
{
    m_isPopUpOpen = true;
    setTableViewDelegate();
    QComboBox::showPopup();
}

void NSComboboxEx::hidePopup()
{
    m_isPopUpOpen = false;
    QComboBox::hidePopup();
}

QWidget* NSComboboxEx::comboBoxPopUpWindow() const
{
    return m_isPopUpOpen ? view()->window() : nullptr;
}

void NSComboboxEx::setTableViewDelegate()
{
    if (!m_isPopUpOpen || !m_tableViewDelegate)
        return;
    QAbstractItemView* table = view();
    for (int row = 0; row < count(); ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
        // A row that already carries a widget keeps it, so opening the list again builds no new
        // views.
        if (table->indexWidget(index))
            continue;
        // The delegate may return null for a row; that row then keeps the standard look.
        if (QWidget* rowView = m_tableViewDelegate->tableView(*this, row))
            table->setIndexWidget(index, rowView);
    }
}
