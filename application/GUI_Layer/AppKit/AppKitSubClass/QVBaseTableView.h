#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTable.h"
#include "GUI_Layer/AppKit/QVTableView.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class SelfStockStore;

// The table of every quote list. Beyond the plain table it gives:
// - a context menu whose first item adds the stock of paramsDic to the self stocks or removes
//   it (or removes the stock keys of "SelfStockCodesToBeDelete" at once), followed by the
//   host's extension items in the order they were added; none with disallowMenu;
// - Ctrl+Up and Ctrl+Down page the rows; Up and Down without a selection select the last or
//   first visible row; Left and Right scroll the cut-off column at that edge into view;
// - one sort descriptor (a column identifier and a direction) shown as the header's sort
//   indicator; a click on a sortable header sorts by that column, descending first;
// - selection reports: changes made while the left button is held are "changing", and the
//   release, keys and selection by program report "did change" (a program selection always
//   reports once, even when it selects the rows already selected); reloads report nothing;
// - no type-select and no editing.
//
// Rows have one fixed height. The list owning the table keeps paramsDic current.
//
// Contract: GUI thread only. The self-stock store defaults to the shared one.
class QVBaseTableView : public QVTableView, public QVListTable
{
    Q_OBJECT

public:
    struct SortDescriptor
    {
        QString key;
        bool ascending = false;

        bool operator==(const SortDescriptor&) const = default;
    };
    static constexpr int DefaultRowHeight = 24;

    explicit QVBaseTableView(QWidget* parent = nullptr);
    ~QVBaseTableView() override;

    void setModel(QAbstractItemModel* model) override;

    bool disallowMenu() const { return m_disallowMenu; }
    void setDisallowMenu(bool value) { m_disallowMenu = value; }
    // "StockCode" and "Market" of the stock the menu acts on; "SelfStockCodesToBeDelete" for
    // a batch removal.
    const QVariantMap& paramsDic() const { return m_paramsDic; }
    void setParamsDic(const QVariantMap& params) { m_paramsDic = params; }
    // Host items, appended to the menu in the order they were first set. The host keeps
    // ownership of the actions; a deleted action is skipped.
    void setExtensionMenuItem(const QString& name, QAction* item);
    void removeExtensionMenuItem(const QString& name);
    QList<QAction*> extensionMenuItems() const;

    SelfStockStore* selfStockStore() const;
    void setSelfStockStore(SelfStockStore* store) { m_selfStocks = store; }

    int rowHeight() const;
    // Scrolls the least that shows the row. A reload lays its rows out later; this lays them
    // out first, or a just-reloaded table would scroll within its old rows.
    void scrollRowToVisible(int row);
    void setRowHeight(int height);

    const std::optional<SortDescriptor>& sortDescriptor() const { return m_sortDescriptor; }
    // Shows the descriptor on its column's header and reports the change.
    void setSortDescriptor(const std::optional<SortDescriptor>& descriptor);

    std::set<qint64> selectedRowIndexes() const;
    // The most recently selected row; -1 for none.
    qint64 selectedRow() const;

    // Repaints every cell and takes the data source's row count, keeping the selection.
    void reloadData();
    // Repaints one row from the data source; the row count and the other rows stay as they are.
    void reloadDataForRow(qint64 row);

    // The right-button release at a point of the viewport: applies the selection rules and
    // gives the menu to show; none when no menu shows. Split from the display for tests.
    std::unique_ptr<QMenu> contextMenuAt(const QPoint& viewportPoint);
    // The self-stock item's action on the stock the list last chose, decided again when it runs.
    void addOrDeleteSelfStock();
    // The same on the stock of those parameters (the menu keeps those of the row it opened on,
    // whatever pushes re-sort while it is open).
    void addOrDeleteSelfStock(const QVariantMap& params);
    void handleRightArrow();
    void handleLeftArrow();

    QWidget* tableWidget() override { return this; }
    qint64 numberOfRows() const override;
    QRect visibleRect() const override;
    qint64 rowAtPoint(const QPoint& point) const override;
    void selectRowIndexes(const std::set<qint64>& rows) override;
    void deselectAll() override;
    void setActions(std::function<void()> click, std::function<void()> doubleClick) override;

signals:
    void selectionIsChanging();
    void selectionDidChange();
    void sortDescriptorsDidChange();
    // The visible rectangle moved (a vertical or horizontal scroll).
    void boundsDidChange();
    void dataReloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void onSelectionChanged();
    void onHeaderClicked(int section);
    void selectVisibleEdgeRow(bool last);
    void showSortIndicator();
    static QString stockKeyOf(const QVariantMap& params);

    bool m_disallowMenu = false;
    QVariantMap m_paramsDic;
    QList<QPair<QString, QPointer<QAction>>> m_extensionItems;
    SelfStockStore* m_selfStocks = nullptr;
    std::optional<SortDescriptor> m_sortDescriptor;
    std::function<void()> m_click;
    std::function<void()> m_doubleClick;
    int m_quietSelection = 0;
    bool m_leftButtonDown = false;
    bool m_changedWhileDown = false;
};
