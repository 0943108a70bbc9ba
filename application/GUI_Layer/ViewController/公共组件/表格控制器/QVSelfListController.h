#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListController.h"

#include <QVariantMap>

// The lists of the user's own stocks (self stocks, recently viewed, the small list of the
// single-stock page): the table has one row per code entry {"StockCode", "Market"}, in the
// entries' order or sorted locally by one column. Only a window of rows around the visible
// ones is requested (type 4, one request per market) and subscribed; rows outside it show
// their row number alone. Written once here; the lists supply only their differences:
// - storeEntries(), fieldList(), acceptsFullSortKey(): where the entries come from, the ids
//   requested and subscribed, and the keys a full sort accepts;
// - forgetSelectionOfEmptyList(), selectionOffThePage(), selectedStockNotOnPage(): what an
//   empty list and a reply without the selected stock do to the selection;
// - selectionNotificationName(), menuParams(): the selection action's post and menu stock;
// - updateNotificationName(): the store's notice that the entries changed;
// - listContextDictionary(): the list context posted when a stock is opened.
//
// Change and change % are computed against the previous close (6), or the previous
// settlement (66) for index futures. Pushes are matched by the whole stock key. A stock the
// server has no record of keeps its row (showing "--"); a full sort puts it at the end.
//
// Contract: GUI thread only. Replies and pushes hold the list weakly.
class QVSelfListController : public QVQuoteListController
{
    Q_OBJECT

public:
    // The vertical position before the first scroll report.
    static constexpr double NoVisibleY = -1.23456;
    static constexpr qint64 StockKeyId = 5;

    explicit QVSelfListController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~QVSelfListController() override;

    void viewDidLoad() override;
    void initObjects() override;
    // Back to the top: row 0 selected, the window from row 0, nothing loaded or subscribed.
    void resetObjectsToOriginalState() override;

    // The window's records, after the full sort when the entries changed while sorted.
    void requestForMyTable() override;
    // Every entry's [5, key] (key 5: [5, 199112]), sorted locally into the new entry order.
    void requestAllCodesWithSortID(qint64 sortID);
    // The window: visible rows (or the rows that fit, when none or after the entries
    // changed) widened by the preload rows and cut at the list's end; its entries become the
    // subscription list. A window starting beyond the list holds no entry.
    void setRequestParamsInfo();
    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    QList<QuoteRecord> calculateItemsWithRequestData(const QList<QuoteRecord>& records) const override;
    QList<int> subscriptionDataTypes() const override { return fieldList(); }
    QList<quint32> mergeDataTypes() const override;
    void computePushedFields(QuoteRecord& row) const override;
    QVListRowOrder rowOrder() const override;
    // The records in the comparator's order for the key, stable.
    QList<QuoteRecord> sortAllCodes(const QList<QuoteRecord>& records, qint64 key) const;
    void tableIsScrolling() override;
    // The entries changed: shown, the list loads (sorted: sorts) at once; hidden, it remembers.
    virtual void selfListUpdated();

    void myTableIsDoubleClicked(QVListTable* sender) override;
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;

    qint64 numberOfRowsInTableView() const override;
    QVListCell tableViewCell(qint64 row, int column) const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;

    // Change and change % of a record; nothing when the price or the base is missing or 0.
    static std::optional<double> getZhangDieOfData(const QuoteRecord& record);
    static std::optional<double> getZhangFuOfData(const QuoteRecord& record);
    // Code entries of the records whose stock key has both parts, in order.
    static QList<QVariantMap> getCodesAndMarket(const QList<QuoteRecord>& records);
    static QString stockKeyOfEntry(const QVariantMap& entry);
    // One record per window entry, in the window's order, so that every row shows its own
    // entry's stock: an entry the server has no record of gets one holding its key alone.
    static QList<QuoteRecord> alignedToWindow(const QList<QuoteRecord>& records, const QVariantList& window);

    const QList<QVariantMap>& codeEntries() const { return m_codeEntries; }
    void setCodeEntries(const QList<QVariantMap>& entries) { m_codeEntries = entries; }
    bool hasNewCode() const { return m_hasNewCode; }
    void setHasNewCode(bool value) { m_hasNewCode = value; }
    bool shouldReCalculateCount() const { return m_shouldReCalculateCount; }
    bool ascending() const { return m_ascending; }
    void setAscending(bool value) { m_ascending = value; }
    double lastVisibleY() const { return m_lastVisibleY; }

protected:
    virtual QList<QVariantMap> storeEntries() const = 0;
    virtual QList<int> fieldList() const = 0;
    virtual QString updateNotificationName() const = 0;
    virtual QString selectionNotificationName() const = 0;
    virtual bool acceptsFullSortKey(qint64 sortID) const { return fieldList().contains(int(sortID)); }
    // An empty list: the self-stock table forgets its selection; others keep it.
    virtual void forgetSelectionOfEmptyList() {}
    // A reply whose records lack the selected stock, before the selection is restored.
    virtual void selectedStockNotOnPage() {}
    // The table's menu stock after the selection action; {"StockCode", "Market"} here.
    virtual QVariantMap menuParams(const QString& stockKey) const;
    virtual QVariantMap listContextDictionary(qint64 pagePosition) const;
    void adjustPageWindow(QVRowRange& range) const override;

private:
    QList<QVariantMap> m_codeEntries;
    double m_lastVisibleY = NoVisibleY;
    bool m_hasNewCode = false;
    bool m_shouldReCalculateCount = false;
    bool m_recountWindow = false;
    bool m_ascending = false;
};
