#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"

class QVBaseTableViewController;
class QWidget;

// The layout resource of a quote list: its table (a QVBaseTableView over a QVListTableModel of
// the given columns) filling the list's view.
class QVQuoteListLayout
{
public:
    using Columns = QList<QVListTableModel::Column>;

    // A column showing the data type `id` (1: the row number, which does not sort).
    static QVListTableModel::Column column(int id, const QString& title, int width = 72);

    static QWidget* build(QVBaseTableViewController& controller, const Columns& columns);
    // Registers the layout under a list class name; true, for static registration.
    static bool registerFor(const QString& className, const Columns& columns);
};
