#pragma once

#include "Platform/WindowController.h"

#include <QPointer>

#include <functional>

class ApplicationStateSource;
class DropdownTableDatasource;
class NotificationCenter;
class QKeyEvent;
class QMouseEvent;
class QStandardItemModel;
class QTableView;
class TradeLayoutRegistry;

// A small list window hung under a text field (above it when the screen has no room below), from
// which the user picks a row with the arrow keys and Return, or with a double-click.
//
// The list never takes the keyboard: it is a frameless tool window shown without activation, and
// while it is shown an application event filter reads the user's input: Up and Down move the
// selection, Return, line feed and Enter pick, Escape closes, every other key goes on to the text
// field; a double-click in the list picks, a press in another window closes the list and goes on
// there; the application going inactive ends the watch but leaves the window. showTable(true)
// returns at once: the pick arrives later through the selection block, which is called with the
// row before the list closes.
//
// The data source is held weakly and must be a QObject (one that is not is never asked); the
// parent view too. The window comes from the trade layout "DropdownWndController": a top-level
// widget with a QTableView named "table" over a QStandardItemModel whose column headers are the
// identifiers "1", "2", ...; identifier n shows data column n - 1. GUI thread only.
class DropdownWndController : public WindowController
{
    Q_OBJECT

public:
    static const QString LayoutName;
    static constexpr int RowHeight = 18;
    static constexpr int HeightPadding = 10;
    static constexpr int TextPadding = 80;
    static constexpr int TextFontSize = 11;

    using SelectionBlock = std::function<void(qint64 row)>;

    // Null members take the shared ones.
    struct Collaborators
    {
        // Where the application state source posts.
        NotificationCenter* center = nullptr;
        ApplicationStateSource* applicationState = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
    };

    explicit DropdownWndController(QObject* parent = nullptr);
    explicit DropdownWndController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~DropdownWndController() override;

    void setDataSource(DropdownTableDatasource* dataSource);
    // Null once the source is gone.
    DropdownTableDatasource* dataSource() const;
    void setParentView(QWidget* parentView) { m_parentView = parentView; }
    QWidget* parentView() const { return m_parentView; }
    void setSelectedStockCode(SelectionBlock block) { m_selectedStockCode = std::move(block); }
    bool bStoped() const { return m_bStoped; }

    // true: places and shows the list with row 0 selected and watches the user's input; false:
    // stops and closes it.
    void showTable(bool show);
    // Clears the stop, then shows the window without activating it.
    void showWindow() override;
    void windowDidLoad() override;

    // The source's row count; 0 without one.
    qint64 rowsCount() const;
    void moveUpSelection();
    void moveDownSelection();
    // Sizes the window to the rows (and the first row's name), hangs it under the parent view or
    // above it, and fills the table.
    void positionWithTable();

    QTableView* table() const;
    // The selected row, or -1.
    qint64 selectedRow() const;
    // Whether the user's input is being watched.
    bool isRunning() const { return m_running; }

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runLoopWithTable();
    void endLoop();
    void closeList();
    bool mousePressed(QObject* watched, const QMouseEvent* event);
    bool keyPressed(const QKeyEvent* event);
    bool pickOnReturn();
    void pick(qint64 row);
    void selectRow(qint64 row);
    void reloadTable();
    QString cellText(qint64 row, qint64 column) const;
    QStandardItemModel* rows() const;

    NotificationCenter& m_center;
    ApplicationStateSource& m_applicationState;
    const TradeLayoutRegistry* m_layouts;
    bool m_bStoped = false;
    bool m_running = false;
    SelectionBlock m_selectedStockCode;
    DropdownTableDatasource* m_dataSource = nullptr;
    QPointer<QObject> m_dataSourceObject;
    QPointer<QWidget> m_parentView;
    QPointer<QTableView> m_table;
};
