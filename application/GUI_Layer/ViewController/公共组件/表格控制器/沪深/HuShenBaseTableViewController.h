#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

#include <functional>

// The Shanghai and Shenzhen lists (A-share boards and the index list): the shared list
// behaviour with the change and change percentage computed for every row, and a selection
// action that hands the list selection record (code, market, tableInfo, [name, code, latest,
// change %, change, market], each list ending before its first missing value) to the right-
// view block, then keeps the stock as the selected code and as the table's menu stock.
//
// Panels of other pages may derive from it: keep blockID at -1 to hold every request until
// they know their block, clear the remembered selection, decline the focus
// (setBeFirstResponderWhenAppear) and replace the selection handlers.
//
// Contract: GUI thread only.
class HuShenBaseTableViewController : public QVQuoteListController
{
    Q_OBJECT

public:
    using RefreshRightViewBlock = std::function<void(const QVariantList& record)>;

    // A leaf's block, tags and data types.
    struct Leaf
    {
        qint64 blockID = 0;
        QString tableInfo;
        qint64 tableID = 0;
        QList<int> dataTypes;
    };

    using QVQuoteListController::QVQuoteListController;

    static QList<int> aShareDataTypes();
    static QList<int> indexDataTypes();
    static QVQuoteListLayout::Columns aShareColumns();
    static QVQuoteListLayout::Columns indexColumns();

    // Change (264648) = latest − previous close and change percentage (199112) = change /
    // previous close × 100, when both prices are present and neither is 0 or no value.
    static bool applyChangeRule(QuoteRecord& row);
    // The change rule, or neither field when it cannot be computed: a pushed price never
    // stands beside the change of an older one.
    static void followChangeRule(QuoteRecord& row);
    // Market value (3541450) = the pushed latest price × the row's total shares (402), when both
    // are numbers other than no value; otherwise the row keeps its market value.
    static void applyMarketValueRule(QuoteRecord& row, const QuoteRecord& pushed);

    QList<QuoteRecord> calculateItemsWithRequestData(const QList<QuoteRecord>& records) const override;
    void computePushedFields(QuoteRecord& row) const override;
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;

    const RefreshRightViewBlock& refreshRightViewBlock() const { return m_refreshRightViewBlock; }
    // An empty block keeps the block set before.
    void setRefreshRightViewBlock(const RefreshRightViewBlock& block);

protected:
    void applyLeaf(const Leaf& leaf);

private:
    RefreshRightViewBlock m_refreshRightViewBlock;
};
