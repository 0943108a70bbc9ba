#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

// The list of the major indices (block 54149). Beyond the shared list behaviour:
// - columns and requested data types come from its layout;
// - sorted by code ascending by default; the row-number column "1" carries sort key 0 and
//   doubles as the restore header: while a column order is in force its header shows "恢复",
//   and a click on it restores the default order once (isLocalSorted);
// - change and change percentage are computed from the latest price and the previous close,
//   on replies (removed when they cannot be computed) and on pushes (kept then);
// - prices show with the decimals of each row's market;
// - the selection record goes out as theSelectRowDidChangedNotification;
// - a reply without the chosen index selects the page's first row when none was chosen,
//   else leaves no remembered selection.
//
// The index-futures list derives from it and replaces the defaults, the derived fields, the
// merge list, the cells and what a new order does.
//
// Contract: GUI thread only.
class ZhongYaoZhiShuTableViewController : public HuShenBaseTableViewController
{
    Q_OBJECT

public:
    // The sort key of the restore header.
    static constexpr qint64 RestoreSortKey = 0;

    using HuShenBaseTableViewController::HuShenBaseTableViewController;

    static QVQuoteListLayout::Columns columns();

    void initObjects() override;
    quint64 requestType() const override;
    bool canRequest() const override { return true; }
    // Stores the derived fields into every row, removing those that cannot be computed.
    QList<QuoteRecord> calculateItemsWithRequestData(const QList<QuoteRecord>& records) const override;
    QList<quint32> mergeDataTypes() const override;
    // Walks the merge list: 5 and 55 never taken, derived fields recomputed from the row as
    // merged so far (kept when they cannot be), other ids taken unless no value.
    QuoteRecord updateData(const QuoteRecord& row, const QuoteRecord& pushed) const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;
    Qt::Alignment columnAlignment(int columnIdentifier) const override;
    QVListRowOrder rowOrder() const override;
    std::optional<RowIndexes> selectionOffThePage() const override;
    void tableViewSortDescriptorsDidChange(QVBaseTableView* table) override;
    // Cancels and renews the page's subscriptions.
    void changeOrder();

    std::optional<double> getZhangDieOfData(const QuoteRecord& row) const;
    std::optional<double> getZhangFuOfData(const QuoteRecord& row) const;
    bool isLocalSorted() const { return m_isLocalSorted; }

protected:
    struct DefaultSort
    {
        qint64 sortID;
        bool ascending;
    };

    // Block, tags and table id (data types come from the layout).
    virtual Leaf indexLeaf() const;
    virtual DefaultSort defaultSort() const { return {5, true}; }
    // The price change is measured against this id.
    virtual quint32 changeReference() const { return 6; }
    // The fields the list computes, in the order a reply stores them.
    virtual QList<quint32> derivedFields() const;
    virtual std::optional<double> derivedField(const QuoteRecord& row, quint32 id) const;
    // After a header click changed the order: empties the page and requests from row 0.
    virtual void reorder();

    bool isDerivedField(quint32 id) const { return derivedFields().contains(id); }
    // A derived field as cells show it: recomputed, else the stored value.
    std::optional<double> shownDerived(const QuoteRecord& row, quint32 id) const;
    // The price format with the decimals of the row's market.
    QString priceText(const QuoteRecord& row, std::optional<double> value, int signMode) const;
    // A number for colour judgements: 0 when absent, the no-value mark kept.
    static double colorNumber(const QuoteRecord& row, quint32 id);
    static QColor changePercentColor(const QuoteRecord& row);
    // Column "1"'s header: "恢复" with its tool tip, or empty.
    void showRestoreHeader(bool shown);

private:
    bool m_isLocalSorted = false;
};
