#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableViewController.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableDataSource.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListRowOrder.h"
#include "Public/ListContext.h"

#include <QList>

#include <cmath>

class NotificationCenter;
class QKeyEvent;
class QVBaseTableView;
class QVListTableModel;
class SelfStockStore;

// The shared behaviour of the server-sorted, paged quote lists, written once for every list
// family. A list asks only for its visible rows plus one preload row above and below, shows
// the whole list's row count, reloads every 8 s, merges pushed quotes into the page and
// re-sorts it, sorts by a clicked column, keeps its selected stock by stock key, formats and
// colours its cells, and opens the single-stock page on a double-click or Return.
//
// Families supply only their differences through these hooks:
// - requestType(), canRequest(), addListKey(): the request type, its guard and its key
//   ("blockid", or "linkcode");
// - dealWithRequestData(), calculateItemsWithRequestData(): the reply pipeline and the
//   fields computed for reply rows; applyRequestData() is the fixed reply order, with
//   reselection() the remembered selection after a reply; pageRequestParams() the page's
//   request parameters for a family sending further requests of the same window;
// - mergeDataTypes(), updateData(), computePushedFields(): the merge of a pushed record;
//   subscriptionDataTypes(): the fields subscribed;
// - actionForTalbeViewSeclectionDidChange(): the selection action;
// - cellText(), cellColor(): the text and colour tables;
// - rowOrder(): the comparator variant of the local re-sort;
// - acceptsSortKey(): which clicked columns sort the list;
// - listContext(): the list context posted when a stock is opened;
// - selectionOffThePage(): the selection a reply without the selected stock leaves;
// - initObjects(): the defaults (setSortInfoByCode() sets a sort without a request);
// - adjustPageWindow(): a family's own step on the page window before the preload rows.
//
// Pushed records are matched to page rows by the whole stock key; keyless records are
// ignored. A push that leaves the page in its order repaints the changed rows where they stand;
// one that does not re-sorts the page. The view is the layout registered under the concrete class
// name, whose table is a QVBaseTableView over a QVListTableModel.
//
// Contract: GUI thread only. Replies and pushes hold the list weakly.
class QVQuoteListController : public QVBaseTableViewController, public QVListTableDataSource
{
    Q_OBJECT

public:
    static constexpr quint32 TotalRowsId = 34056;
    // The first sort of the reference lists: change percentage, descending.
    static constexpr qint64 ChangePercentId = 199112;
    static constexpr qint64 ChangeId = 264648;
    // The table id under which the single-stock page reads an opened stock as recently viewed.
    static constexpr qint64 RecentlyViewedTableId = 12;

    explicit QVQuoteListController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~QVQuoteListController() override;

    void viewDidLoad() override;
    void viewDidAppear() override;

    virtual void initObjects();
    void addNotificationForSelf();
    // First page, first row selected, empty page.
    virtual void resetObjectsToOriginalState();
    // The sort column and order set by the list itself: shown on the header, nothing requested.
    void setSortInfoByCode(qint64 sortID, bool ascending);

    void refreshAllModules() override;
    void requestForMyTable() override;
    void order() override;
    void deleteOrder() override;
    // The data types of the push subscription: dataTypes unless a family subscribes more.
    virtual QList<int> subscriptionDataTypes() const { return m_dataTypes; }
    void myTableIsSelected(QVListTable* sender) override;
    void myTableIsDoubleClicked(QVListTable* sender) override;

    // The page window: begin and count from the visible rows, widened by the preload rows.
    void setRequestParamsInfo();
    // Whole rows of a height that fit a visible height; 0 for an unlaid table (no height).
    static quint64 rowsInHeight(double visibleHeight, double rowHeight);
    // The subscription list from the page rows that have a stock key, in page order.
    void getOrderCodeList();
    void dealWithPushData(const QList<QuoteRecord>& records);
    void sortVisiblePart();
    // Return (36) and keypad Enter (76) open the selected stock; other keys do nothing.
    virtual void keyDownFromSuper(const QKeyEvent& event);

    // The table's reports; the table is the list's own.
    virtual void tableViewSortDescriptorsDidChange(QVBaseTableView* tableView);
    using QVBaseTableViewController::tableViewSelectionIsChanging;
    virtual void tableViewSelectionIsChanging(QVBaseTableView* tableView);
    virtual void tableViewSelectionDidChange(QVBaseTableView* tableView);
    void frameDidChange();
    virtual void tableIsScrolling();

    qint64 numberOfRowsInTableView() const override;
    QVListCell tableViewCell(qint64 row, int column) const override;

    // Reply order: rows, allCodesNum, reload, reselection (the selection action only for the
    // first reply after appearing or a reset), flags cleared, subscription.
    void applyRequestData(const QList<QuoteRecord>& rows, const QuoteRecord& extension);

    // Hooks.
    virtual quint64 requestType() const;
    virtual bool canRequest() const;
    virtual void addListKey(QVariantMap& params) const;
    virtual void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension);
    // The remembered selection after a reply whose page holds the selected code at `position`
    // (NotFound when it does not): that row, else the selection as it was.
    virtual std::optional<RowIndexes> reselection(qint64 position) const;
    // The request parameters of the current window, sort and list key with the data types.
    QVariantMap pageRequestParams(const QList<int>& dataTypes) const;
    virtual QList<QuoteRecord> calculateItemsWithRequestData(const QList<QuoteRecord>& records) const;
    virtual QList<quint32> mergeDataTypes() const;
    virtual QuoteRecord updateData(const QuoteRecord& row, const QuoteRecord& pushed) const;
    virtual void computePushedFields(QuoteRecord& row) const { Q_UNUSED(row); }
    virtual void actionForTalbeViewSeclectionDidChange(qint64 row) { Q_UNUSED(row); }
    virtual QString cellText(const QuoteRecord& record, int column, qint64 row) const;
    virtual QColor cellColor(const QuoteRecord& record, int column) const;
    virtual QVListRowOrder rowOrder() const;
    virtual bool acceptsSortKey(qint64 sortID) const { Q_UNUSED(sortID); return true; }
    // Whether a header click on the column re-sorts the page in place instead of asking anew.
    virtual bool sortsLocally(qint64 sortID) const { Q_UNUSED(sortID); return false; }
    virtual ListContext listContext(qint64 pagePosition) const;
    virtual void adjustPageWindow(QVRowRange& range) const { Q_UNUSED(range); }

    // The list selection record of a page row: code, market, tableInfo and [name, code,
    // latest, change %, change, market], each list ending before its first missing value;
    // empty for a row without a stock key.
    QVariantList selectionRecord(const QuoteRecord& row) const;
    // Keeps the row's stock as the selected code and as the table's menu stock; a row without
    // a stock key changes nothing.
    void rememberSelectedStock(const QuoteRecord& row);
    // The remembered selection after a reply that lacks the selected stock: kept by default.
    virtual std::optional<RowIndexes> selectionOffThePage() const { return selectedRowIndexs(); }
    // Whether a push moves the remembered selection along with its stock.
    virtual bool reselectsAfterPush() const { return true; }
    // For families that select something on every page: the page's first row when no stock is
    // remembered, none when the remembered one has left the page.
    std::optional<RowIndexes> firstRowUnlessRemembered() const;

    QVBaseTableView* baseTable() const;
    // The table has a selected row (hosts pass their keys to a list that has).
    virtual bool isFocus() const;
    QVListTableModel* listModel() const;
    const QList<QuoteRecord>& page() const;
    // The page row shown at a table row; none outside the page (a row before begin included).
    const QuoteRecord* pageRow(qint64 row) const;
    virtual void reloadTable();
    SelfStockStore* selfStocks() const;
    NotificationCenter* notificationCenter() const { return services().notifications; }
    // The stock key of a record as market and code; empty when it has none.
    static QString stockKeyOf(const QuoteRecord& record);
    // The stock keys of the rows, in order; empty for a keyless row.
    static QStringList stockKeysOf(const QList<QuoteRecord>& rows);
    // Each listed field a record has goes to the first row with the record's stock key; fields
    // a record lacks leave the row as it was, records of no row are dropped.
    static void mergeFieldsByStockKey(QList<QuoteRecord>& rows, const QList<QuoteRecord>& records, const QList<int>& dataTypes);
    // A follow-up's one field into the page rows of the same stock keys, as above; nothing for
    // no records or an empty page.
    void mergeMainStockArrayWithArray(const QList<QuoteRecord>& records, int dataItemID);
    // The list's row count from a page's extension map (34056); 0 when absent, no value or not a
    // count a table can hold.
    static quint64 totalRows(const QuoteRecord& extension);

    const QList<int>& dataTypes() const { return m_dataTypes; }
    void setDataTypes(const QList<int>& dataTypes) { m_dataTypes = dataTypes; }
    qint64 blockID() const { return m_blockID; }
    void setBlockID(qint64 id) { m_blockID = id; }
    const QString& tableInfo() const { return m_tableInfo; }
    void setTableInfo(const QString& info) { m_tableInfo = info; }
    qint64 tableID() const { return m_tableID; }
    void setTableID(qint64 id) { m_tableID = id; }
    quint64 begin() const { return m_begin; }
    void setBegin(quint64 begin) { m_begin = begin; }
    quint64 count() const { return m_count; }
    void setCount(quint64 count) { m_count = count; }
    quint64 allCodesNum() const { return m_allCodesNum; }
    void setAllCodesNum(quint64 count) { m_allCodesNum = count; }
    double visibleY() const { return m_visibleY; }
    bool selectedRowDidChange() const { return m_selectedRowDidChange; }
    void setSelectedRowDidChange(bool value) { m_selectedRowDidChange = value; }
    bool requestFromZero() const { return m_requestFromZero; }
    void setRequestFromZero(bool value) { m_requestFromZero = value; }
    bool isSetSortInfoByCode() const { return m_isSetSortInfoByCode; }
    void setIsSetSortInfoByCode(bool value) { m_isSetSortInfoByCode = value; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Puts the stock of the table's selected row at the front of the recently-viewed list and
    // gives the row's page position; nothing for a row off the page or without a stock key.
    std::optional<qint64> addSelectedToRecentlyViewed();
    // The context of one stock opened from the list: the single-stock page's small list reads
    // it as the recently-viewed list, unpaged.
    ListContext recentlyViewedContext(qint64 pagePosition) const;
    // The selected stock to the front of the recently-viewed list, then the single-stock page
    // with the list's context; nothing without a selected stock.
    void openSelectedStock();

private:
    void connectTable();
    // The remembered stock's row selected again after a push, for families that follow it.
    void reselectAfterPush();
    // Repaints the table rows of the page positions.
    void reloadPageRows(const QList<qsizetype>& positions);

    QList<int> m_dataTypes;
    qint64 m_blockID = 0;
    QString m_tableInfo;
    qint64 m_tableID = 0;
    quint64 m_begin = 0;
    quint64 m_count = 0;
    quint64 m_allCodesNum = 0;
    double m_visibleY = 0;
    bool m_selectedRowDidChange = true;
    bool m_requestFromZero = true;
    bool m_isSetSortInfoByCode = false;
};
