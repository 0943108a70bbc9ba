#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

// The Hong Kong lists: the A-share list behaviour with a page of type 1 taken as the server
// sends it, followed strictly one after another by the page's net profit (619), net assets per
// share (1005) and total shares (402), each merged into the rows by stock key. The table is
// shown, the stock reselected (the first row when none is remembered) and the pushes subscribed
// at the 1005 step; the total shares only feed the market value of later pushed prices.
// Hosts install their selection callable as seletedRowDidChangedBlock.
//
// Contract: GUI thread only. Replies hold the list weakly; a reload drops the replies of the
// chain it replaces.
class GangGuBaseTableViewController : public HuShenBaseTableViewController
{
    Q_OBJECT

public:
    static constexpr int NetProfitId = 619;
    static constexpr int NetAssetsPerShareId = 1005;
    static constexpr int TotalSharesId = 402;

    using SeletedRowDidChangedBlock = RefreshRightViewBlock;
    using HuShenBaseTableViewController::HuShenBaseTableViewController;

    static QList<int> gangGuDataTypes();
    static QVQuoteListLayout::Columns gangGuColumns();

    // The host's selection callable; an empty one keeps the one set before.
    const SeletedRowDidChangedBlock& seletedRowDidChangedBlock() const { return refreshRightViewBlock(); }
    void setSeletedRowDidChangedBlock(const SeletedRowDidChangedBlock& block) { setRefreshRightViewBlock(block); }

    void requestForMyTable() override;
    quint64 requestType() const override;
    bool canRequest() const override { return true; }
    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    std::optional<RowIndexes> selectionOffThePage() const override { return firstRowUnlessRemembered(); }
    QList<quint32> mergeDataTypes() const override;
    QuoteRecord updateData(const QuoteRecord& row, const QuoteRecord& pushed) const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;


private:
    void requestFollowUp(int dataType);
    void dealWithFollowUp(quint64 reload, int dataType, const QList<QuoteRecord>& records);

    quint64 m_reload = 0;
    QVariantList m_codesAndMarket;
    QuoteRecord m_pageExtension;
};
