#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/LinkedPageListController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

#include <functional>

// The sectors a stock belongs to, in the upper half of the related-quotes pane of the
// single-stock page, paged by the stock's key. The chosen sector goes out as
// SuoShuBanKuaiDidChangedNotification {"linkCode", "name"}, on which the pane loads its
// constituents: for every selection, and for row 0 with the first page of each new stock or
// sort, so the lower list ends on the first sector. Opening a sector adds it to the
// recently-viewed list first. A click announces no focus, and no host forwards keys to it.
// Its owner hears each announcement through the change callback too, so that it follows its own
// table and not every sector table that posts.
//
// Contract: GUI thread only.
class SuoShuBanKuaiTableController : public LinkedPageListController
{
    Q_OBJECT

public:
    using LinkedPageListController::LinkedPageListController;

    static QList<int> suoShuBanKuaiDataTypes();
    static QVQuoteListLayout::Columns columns();

    void initObjects() override;
    void resetObjectsToOriginalState() override;

    // Shows the sectors of the stock key; the shown one or an empty one changes nothing.
    void requestForSuoShuBanKuaiWithLinkCode(const QString& stockKey);

    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    std::optional<RowIndexes> selectionOffThePage() const override { return std::nullopt; }
    QList<quint32> mergeDataTypes() const override;

    // Keeps the sector of an absolute row as the selected stock and announces it when the row
    // has both a stock key and a name; nothing for a row off the page.
    void postSuoShuBanKuaiDidChangedNotificationWithRow(qint64 row);
    // Runs after each announcement, with the notification's object.
    using ChangeCallback = std::function<void(const QVariant& sector)>;
    void setChangeCallback(ChangeCallback callback) { m_changeCallback = std::move(callback); }
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;
    void myTableIsSelected(QVListTable* sender) override;
    void myTableIsDoubleClicked(QVListTable* sender) override;

    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;
    ListContext listContext(qint64 pagePosition) const override;

private:
    // The list takes no keys.
    void keyDownFromSuper(const QKeyEvent& event) override { Q_UNUSED(event); }

    ChangeCallback m_changeCallback;
};
