#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

class QVStaticTextManager;

// The Shanghai and Shenzhen fund lists: the A-share list behaviour with the fund field list
// (also the only sort keys), a page loaded in two stages (the page, then the extra fields of
// the same window merged in by stock key before the table is shown), the first row selected
// when nothing was, pushes merged with the change rule, and cells with three-decimal prices
// and volumes in lots of the fund market's volume unit from the static code tables.
//
// Contract: GUI thread only. Replies and the static code tables' answer hold the list weakly.
class HuShenFundBaseTableViewController : public HuShenBaseTableViewController
{
    Q_OBJECT

public:
    using HuShenBaseTableViewController::HuShenBaseTableViewController;

    static QList<int> fundDataTypes();
    static QList<int> extraDataTypes();
    static QVQuoteListLayout::Columns fundColumns();

    void viewDidAppear() override;
    void initObjects() override;

    bool canRequest() const override;
    quint64 requestType() const override;
    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    std::optional<RowIndexes> selectionOffThePage() const override { return firstRowUnlessRemembered(); }
    QList<quint32> mergeDataTypes() const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;
    bool acceptsSortKey(qint64 sortID) const override;
    ListContext listContext(qint64 pagePosition) const override;

    qint32 volumeunit() const { return m_volumeunit; }
    const QVariantMap& staticTextDic() const { return m_staticTextDic; }
    QVStaticTextManager* staticTextManager() const;

private:
    void requestStaticText();
    void dealWithStaticText(const QVariantMap& tablesByMarket);
    void dealWithExtraData(const QList<QuoteRecord>& records);
    QString volumeText(const QuoteRecord& record, int column) const;

    QVariantMap m_staticTextDic;
    qint32 m_volumeunit = 0;
    QuoteRecord m_pageExtension;
};
