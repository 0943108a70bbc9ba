#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

// The major-index list at the bottom of the Hong Kong and overseas index page: the members of
// block 54149 with name, latest price and change percent, highest change first. It shows the
// same list whatever index the page shows. Beyond the shared list behaviour:
// - replies and pushes recompute the change percent from latest price and previous close;
// - a click on the change-percent header re-sorts the loaded rows in place, any other column
//   asks for the first page again;
// - the first reply selects its first row unless a stock was chosen before;
// - a double-click or Return opens the member as a recently-viewed stock.
//
// Contract: GUI thread only.
class GangGuZhiShuRightBottomViewController : public QVQuoteListController
{
    Q_OBJECT

public:
    static constexpr qint64 MajorIndexBlock = 54149;

    using QVQuoteListController::QVQuoteListController;

    static QVQuoteListLayout::Columns columns();

    void initObjects() override;
    quint64 requestType() const override;
    // Rows whose change can be computed carry the computed one; the others keep the stored one.
    QList<QuoteRecord> calculateItemsWithRequestData(const QList<QuoteRecord>& records) const override;
    QList<quint32> mergeDataTypes() const override;
    void computePushedFields(QuoteRecord& row) const override;
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;
    std::optional<RowIndexes> selectionOffThePage() const override { return firstRowUnlessRemembered(); }
    bool sortsLocally(qint64 sortID) const override { return sortID == ChangePercentId; }
    void myTableIsDoubleClicked(QVListTable* sender) override;
    ListContext listContext(qint64 pagePosition) const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;
    Qt::Alignment columnAlignment(int columnIdentifier) const override;

    // The panel's colours are the same in both themes.
    virtual void resetThemeToWhite() {}
    virtual void resetThemeToBlack() {}
};
