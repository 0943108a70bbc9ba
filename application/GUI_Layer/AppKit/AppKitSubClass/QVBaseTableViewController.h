#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVRowRange.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableServices.h"
#include "Platform/ViewController.h"

#include <QString>
#include <QVariant>

#include <limits>
#include <memory>
#include <optional>
#include <set>

class QVListTable;
class QVStockModel;
class QVTableRequestModule;
class Timer;

// The base of every quote list: the row store, the request module, the subscribed codes, the
// remembered selection (rows and stock key), the visible rows and their widening by preload
// rows, the 8 s reload timer that runs while the list is on screen, whether it is on screen,
// and the table's focus.
// Once the quote link is up again, the reload that follows the (re)connection empties the push
// pool and refreshes the lists shown, which subscribes them anew; a timer reload until then
// would subscribe the list's codes a second time on the new link, so the timer skips its turns
// until that reload comes, or ReloadWaitAfterConnect has passed without it.
// The view comes from the layout registered under the concrete class name. The hooks are empty
// here; each list overrides them.
//
// Contract: GUI thread only. Destruction stops the timer and the controller's observers.
class QVBaseTableViewController : public ViewController
{
    Q_OBJECT

public:
    static constexpr qint64 NotFound = std::numeric_limits<qint64>::max();
    static constexpr std::chrono::milliseconds ReloadInterval{8000};
    // The reload comes 5 s after the server's first answer on the new link.
    static constexpr std::chrono::milliseconds ReloadWaitAfterConnect{15000};
    using RowIndexes = std::set<qint64>;

    explicit QVBaseTableViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~QVBaseTableViewController() override;

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;

    void viewDidLoadHandle();
    void viewDidAppearHandle();
    void viewDidDisappearHandle();

    // Restarts the 8 s cycle and requests at once.
    void fireRequestTimer();
    void invalidateRequestTimer();
    // The rows of the table within its visible rectangle; (0, 0) without a table or rows.
    QVRowRange getVisibleRange() const;
    // One row above (unless the range starts at row 0 or 1) and one below.
    void preload(QVRowRange& range);
    // The first record whose stock key is the selected code; NotFound for none or no code.
    qint64 getIndexForSelectedCode() const;
    // Selects exactly the rows; nothing happens for no or an empty set. notify says whether
    // the list passes the change on to its host.
    void codingToSelectedRowIndexes(const std::optional<RowIndexes>& rows, bool notify);
    void toBeFirstResponder();

    virtual void requestForMyTable() {}
    virtual void refreshAllModules() {}
    virtual void order() {}
    virtual void deleteOrder() {}
    virtual void myTableIsSelected(QVListTable* sender) { Q_UNUSED(sender); }
    virtual void myTableIsDoubleClicked(QVListTable* sender) { Q_UNUSED(sender); }

    // Null once the table's widget is gone (a parent widget may delete the view first).
    QVListTable* myTable() const;
    void setMyTable(QVListTable* table);
    QVTableRequestModule* tableRequestModule() const { return m_tableRequestModule.get(); }
    void setTableRequestModule(std::unique_ptr<QVTableRequestModule> module);
    QVStockModel* stockModel() const { return m_stockModel.get(); }
    void setStockModel(std::unique_ptr<QVStockModel> model);
    QVRowRange visibleRange() const { return m_visibleRange; }
    void setVisibleRange(const QVRowRange& range) { m_visibleRange = range; }
    // {"StockCode", "Market"} maps; lists fill and empty it in place.
    QVariantList& orderCodeMArray() { return m_orderCodeMArray; }
    void setOrderCodeMArray(const QVariantList& codes) { m_orderCodeMArray = codes; }
    const std::optional<RowIndexes>& selectedRowIndexs() const { return m_selectedRowIndexs; }
    void setSelectedRowIndexs(const std::optional<RowIndexes>& rows) { m_selectedRowIndexs = rows; }
    const QString& selectedCode() const { return m_selectedCode; }
    void setSelectedCode(const QString& code) { m_selectedCode = code; }
    qint64 sortID() const { return m_sortID; }
    void setSortID(qint64 id) { m_sortID = id; }
    const std::optional<QString>& sortOrder() const { return m_sortOrder; }
    void setSortOrder(const std::optional<QString>& order) { m_sortOrder = order; }
    bool postSelectedRowDidChangedNotify() const { return m_postSelectedRowDidChangedNotify; }
    void setPostSelectedRowDidChangedNotify(bool value) { m_postSelectedRowDidChangedNotify = value; }
    bool tableViewSelectionIsChanging() const { return m_tableViewSelectionIsChanging; }
    void setTableViewSelectionIsChanging(bool value) { m_tableViewSelectionIsChanging = value; }
    bool tableHasData() const { return m_tableHasData; }
    void setTableHasData(bool value) { m_tableHasData = value; }
    Timer* requestTimer() const { return m_requestTimer.get(); }
    void setRequestTimer(std::unique_ptr<Timer> timer);
    qint32 upPreloadCount() const { return m_upPreloadCount; }
    void setUpPreloadCount(qint32 count) { m_upPreloadCount = count; }
    qint32 downPreloadCount() const { return m_downPreloadCount; }
    void setDownPreloadCount(qint32 count) { m_downPreloadCount = count; }
    bool beFirstResponderWhenAppear() const { return m_beFirstResponderWhenAppear; }
    void setBeFirstResponderWhenAppear(bool value) { m_beFirstResponderWhenAppear = value; }
    // From the appear step to the disappear step.
    bool isViewShowed() const { return m_isViewShowed; }
    // From a connection of the quote link until the reload that follows it.
    bool isReloadDue() const { return m_reloadDue; }

    const QVTableServices& services() const { return m_services; }

protected:
    // The layout registered under the class name; a plain widget without one.
    QWidget* loadView() override;

private:
    void awaitReload();
    void reloadCame();

    QVTableServices m_services;
    QVListTable* m_myTable = nullptr;
    QPointer<QWidget> m_myTableWidget;
    std::unique_ptr<QVTableRequestModule> m_tableRequestModule;
    std::unique_ptr<QVStockModel> m_stockModel;
    QVRowRange m_visibleRange;
    QVariantList m_orderCodeMArray;
    std::optional<RowIndexes> m_selectedRowIndexs;
    QString m_selectedCode;
    qint64 m_sortID = 0;
    std::optional<QString> m_sortOrder;
    bool m_postSelectedRowDidChangedNotify = true;
    bool m_tableViewSelectionIsChanging = false;
    bool m_tableHasData = false;
    std::unique_ptr<Timer> m_requestTimer;
    std::unique_ptr<Timer> m_reloadWait;
    bool m_reloadDue = false;
    qint32 m_upPreloadCount = 0;
    qint32 m_downPreloadCount = 0;
    bool m_beFirstResponderWhenAppear = true;
    bool m_isViewShowed = false;
};
