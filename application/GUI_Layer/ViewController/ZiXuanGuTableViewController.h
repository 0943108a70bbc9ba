#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVSelfListController.h"

#include <QPoint>
#include <QPointer>

class QAction;
class QMimeData;

// The table of the user's self stocks. In the user's own order rows can be moved to the top
// ("置顶") or dragged, and each new order goes to the self-stock store; a header click sorts
// the whole list locally by that column, and the row-number header ("恢复") returns to the
// user's order. The context menu deletes every selected stock at once.
//
// Contract: GUI thread only.
class ZiXuanGuTableViewController : public QVSelfListController
{
    Q_OBJECT

public:
    static constexpr qint64 SelfStockTableId = 11;
    static const QString DragType;
    static const QString MoveToTopMenuItem;

    explicit ZiXuanGuTableViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~ZiXuanGuTableViewController() override;

    void viewDidLoad() override;
    void initObjects() override;
    void refreshAllModules() override;
    void reloadTable() override;

    void tableViewSortDescriptorsDidChange(QVBaseTableView* table) override;
    void resetOrderToDefault();

    void addMoveToTopMenuItem();
    void deleteMoveToTopMenuItem();
    QAction* moveToTopAction() const { return m_moveToTop; }
    void moveSelectedRowToTop();
    void registerRowDrag();
    void unregisterRowDrag();
    bool isRowDragRegistered() const { return m_dragRegistered; }

    // Drags the rows with a real drag; false when refused (sorted, or no drag registered).
    // The move flag is cleared once the drag ends, dropped or not.
    bool startRowDrag(const std::set<qint64>& rows);
    // The drag payload of the rows, and the rows read back from one; none for a payload that
    // is not a list of rows.
    static QMimeData* rowDragMimeData(const std::set<qint64>& rows);
    static std::optional<std::set<qint64>> rowsOfDragMimeData(const QMimeData* data);
    // Only drags that started in this table are taken.
    bool validateDrop(const QObject* source, const QMimeData* data) const;
    // Moves the dragged rows above the row; accepted only when rows moved.
    bool acceptDrop(const QMimeData* data, qint64 row);
    // The rows, lowest first, go together just above the target row; false (nothing changes)
    // when a row lies beyond the list.
    bool moveRows(const std::set<qint64>& rows, qint64 targetRow);
    void updateSelfStockOrderToServer(const QList<QVariantMap>& entries);

    const QList<QVariantMap>& ziXuanStockArray() const { return codeEntries(); }
    bool duringRanging() const { return m_duringRanging; }

protected:
    QList<QVariantMap> storeEntries() const override;
    QList<int> fieldList() const override;
    QString updateNotificationName() const override;
    QString selectionNotificationName() const override;
    void forgetSelectionOfEmptyList() override;
    void selectedStockNotOnPage() override;
    std::optional<RowIndexes> selectionOffThePage() const override;
    QVariantMap menuParams(const QString& stockKey) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRowNumberHeader(bool sorted);
    void finishMove(bool singleRow);
    bool handleViewportEvent(QEvent* event);

    QAction* m_moveToTop = nullptr;
    bool m_dragRegistered = false;
    bool m_duringRanging = false;
    QPointer<QWidget> m_viewport;
    QPoint m_pressPosition;
    bool m_pressOnSelection = false;
};
