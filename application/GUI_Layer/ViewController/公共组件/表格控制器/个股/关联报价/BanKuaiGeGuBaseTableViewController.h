#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/LinkedSectorListController.h"

// The base of the lists of a sector's constituent stocks on the single-stock page and the
// sector page. It keeps the selected stock across sectors, never selects a row by itself,
// tells nobody of a selection (it only records the stock for the context menu), and opens a
// stock by adding it to the recently-viewed list and handing over a one-stock list context;
// the single-stock page is on screen already.
//
// Panels may derive from it with their own data types, an absent remembered selection and
// their own scrolling hooks.
//
// Contract: GUI thread only.
class BanKuaiGeGuBaseTableViewController : public LinkedSectorListController
{
    Q_OBJECT

public:
    using LinkedSectorListController::LinkedSectorListController;

    void initObjects() override;

    // Shows the sector of the link code; the shown one or an empty one changes nothing. The
    // selected stock stays chosen.
    void requestForBanKuaiGeGuWithLinkCode(const QString& linkCode, const QString& stockName);
    // The shown sector is a market-trend block (code part beginning 8839).
    bool isDPFXStock() const;

    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;
    void tableViewSelectionDidChange(QVBaseTableView* tableView) override;
    // Records the stock of the remembered row as selected code and menu stock; posts nothing.
    void setCodeInfo(qint64 row);
    void myTableIsSelected(QVListTable* sender) override;
    void myTableIsDoubleClicked(QVListTable* sender) override;
    QList<quint32> mergeDataTypes() const override;
    void computePushedFields(QuoteRecord& row) const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;
    ListContext listContext(qint64 pagePosition) const override;

protected:
    long lookUpByCodeInstance() const override;
    qint32 blockIdFromReply(const QStringList& parts) const override;
};
