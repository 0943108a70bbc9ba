/*
 * Builds the view of a quote list and registers how to build it. The view is a zero-margin widget
 * whose only child is a table view over a list model of the given columns, handed to the
 * controller as its table; registerFor stores, per class name, a builder holding its own copy of
 * the columns.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableViewController.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"

#include <QVBoxLayout>

QVListTableModel::Column QVQuoteListLayout::column(int id, const QString& title, int width)
{
    // The column's id is the data type id as text; only column 1, the row number, gets false as
    // its last field.
    return {QString::number(id), title, width, id != 1};
}

QWidget* QVQuoteListLayout::build(QVBaseTableViewController& controller, const Columns& columns)
{
    auto* root = new QWidget;
    auto* table = new QVBaseTableView(root);
    table->setModel(new QVListTableModel(columns, table));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    controller.setMyTable(table);
    return root;
}

bool QVQuoteListLayout::registerFor(const QString& className, const Columns& columns)
{
    QVTableLayoutRegistry::sharedInstance().registerLayout(
        className, [columns](QVBaseTableViewController& controller) { return build(controller, columns); });
    return true;
}
