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

private:
    QString m_linkCode;
};
