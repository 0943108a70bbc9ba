#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

// The constituents table of the index page's right column: the Shanghai A shares for a
// Shanghai index, the Shenzhen A shares for a Shenzhen index and all sectors for a sector
// index, by change percent from the highest down; no request for any other market. A
// selection only records the stock for the table's menu; a double-click or Return opens the
// stock as a recently-viewed one.
//
// Contract: GUI thread only.
class IndexStockRightBottomViewController : public HuShenBaseTableViewController
{
    Q_OBJECT

public:
    using HuShenBaseTableViewController::HuShenBaseTableViewController;

    static QVQuoteListLayout::Columns columns();
    // The block of the market's members; -1 for a market without one.
    static qint64 blockForMarket(const QString& market);

    void initObjects() override;
    // The members of the market's block; an empty or unchanged market does nothing.
    void requestWithMarket(const QString& market);
    // A selection only records the stock for the table's menu; nobody is told.
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;
    void setCodeInfo(qint64 row);
    void myTableIsDoubleClicked(QVListTable* sender) override;
    ListContext listContext(qint64 pagePosition) const override;

    const QString& market() const { return m_market; }

private:
    QString m_market;
};
