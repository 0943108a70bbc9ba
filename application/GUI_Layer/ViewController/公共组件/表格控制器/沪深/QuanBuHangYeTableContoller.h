#pragma once

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

#include <QPointer>

// The sectors of a block in the hot-sectors view, one row per sector index. Each page is
// followed by a query of the page's rise speeds (3934664), merged in by stock key before the
// table is shown; pushes bring the rise speed too, and only the 20 subscribed ids sort. A new
// list selects its first sector. Every selection tells the delegate (the hot-sectors view,
// which shows the sector's stocks) and posts the list selection record
// (theSelectRowDidChangedNotification), by which the host charts the sector.
//
// Contract: GUI thread only. The delegate is held weakly.
class QuanBuHangYeTableContoller : public QVQuoteListController
{
    Q_OBJECT

public:
    static constexpr quint32 RiseSpeedId = QuoteDataTypeIds::SectorRiseSpeed;
    // The market-trend sectors: their delegate call carries isDPFX.
    static constexpr qint64 MarketTrendBlockId = 54152;

    using QVQuoteListController::QVQuoteListController;

    // The 19 ids of the page request.
    static QList<int> quanBuHangYeDataTypes();
    // The page's ids and the rise speed: the subscription and the only sort keys.
    static QList<int> subscriptionIds();
    static QVQuoteListLayout::Columns columns();

    // A QObject taking HangYeBanKuaiDidChangedDelegate; any other object is told nothing.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    void initObjects() override;
    quint64 requestType() const override;
    bool canRequest() const override { return true; }
    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    // The first sector while none was chosen; none once the chosen one has left the page.
    std::optional<RowIndexes> selectionOffThePage() const override { return firstRowUnlessRemembered(); }
    QList<int> subscriptionDataTypes() const override { return subscriptionIds(); }
    QList<quint32> mergeDataTypes() const override;
    void computePushedFields(QuoteRecord& row) const override;
    bool acceptsSortKey(qint64 sortID) const override;

    // Tells the delegate of the sector at an absolute row; nothing for a row off the page.
    void postQuanBuHangYeDidChangedNotificationWithRow(qint64 row);
    // The delegate first, then the selection record and the remembered stock.
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;

    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;

private:
    void dealWithRiseSpeed(const QList<QuoteRecord>& records, const QuoteRecord& pageExtension);
    void postSelectionRecord(qint64 row);

    QPointer<QObject> m_delegate;
};
