#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListController.h"

// The lists paged by a link code (a stock key) instead of a block: the linked page and its
// guard (nothing is sent without a link code), the page window whose first page fills the
// table's height, a header sort only on requested columns, a reset to no remembered selection,
// and the opening of a row as a recently-viewed stock.
//
// Contract: GUI thread only.
class LinkedPageListController : public QVQuoteListController
{
    Q_OBJECT

public:
    // The table id under which the single-stock page reads an opened stock as recently viewed.
    static constexpr qint64 RecentlyViewedTableId = 12;

    using QVQuoteListController::QVQuoteListController;

    void initObjects() override;
    // No remembered selection, first page, empty page.
    void resetObjectsToOriginalState() override;

    quint64 requestType() const override;
    bool canRequest() const override;
    void addListKey(QVariantMap& params) const override;
    bool acceptsSortKey(qint64 sortID) const override;
    void adjustPageWindow(QVRowRange& range) const override;

    const QString& linkCode() const { return m_linkCode; }
    void setLinkCode(const QString& code) { m_linkCode = code; }

protected:
    // Takes a new, non-empty link code; false for the shown one or an empty one.
    bool takeLinkCode(const QString& code);
    // Reset, the first page, row 0 scrolled into view.
    void reloadFromTop();
    // Puts the stock of the table's selected row at the front of the recently-viewed list and
    // gives the row's page position; nothing for a row off the page or without a stock key.
    std::optional<qint64> addSelectedToRecentlyViewed();
    // The context of one stock opened from the list: the single-stock page's small list reads
    // it as the recently-viewed list, unpaged.
    ListContext recentlyViewedContext(qint64 pagePosition) const;

private:
    QString m_linkCode;
};
