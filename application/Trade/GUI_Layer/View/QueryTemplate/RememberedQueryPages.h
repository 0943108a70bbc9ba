#pragma once

#include <QList>

class JYPagesView;
class JYViewStateModel;
class QAbstractButton;
class QString;
class QVBaseTradeView;
class QWidget;
class TradeLayoutRegistry;
class TradeQueryTemplate;
class UserManager;
class WTButton;

// The lower area of the trade pages: query tables in a paged view, chosen by buttons on a tool
// strip, the table on show remembered per account in one index of the account's view state. The
// pages hold the views; this holds only which index they remember. GUI thread only.
class RememberedQueryPages
{
public:
    using Index = qint64 (JYViewStateModel::*)() const;
    using SetIndex = void (JYViewStateModel::*)(qint64);

    RememberedQueryPages(const UserManager& users, Index index, SetIndex setIndex);

    // Shows the active account's remembered table, the first without an account; an index that
    // is no table leaves the one on show.
    void showRemembered(JYPagesView& pages) const;
    // Shows the button's table and remembers it for the active account.
    void showClicked(JYPagesView& pages, const QAbstractButton* sender) const;

    // The query table of that layout, named after it and framed to the paged view; null when
    // the layout builds none.
    static TradeQueryTemplate* loadQuery(const QString& name, const TradeLayoutRegistry* layouts,
                                         const JYPagesView& pages);
    // The tables that loaded become the pages, behind the strip's buttons, the first on show.
    static void fillPages(JYPagesView& pages, const QList<TradeQueryTemplate*>& queries,
                          const QList<WTButton*>& buttons);
    static constexpr int StripHeight = 30;
    static WTButton* toolButton(QWidget* strip, const QString& name, const QString& title);
    // Side by side from the strip's left edge, as high as the strip.
    static void placeToolButtons(const QList<WTButton*>& buttons);
    // The strip in the skin's colour, with a line above and below.
    static void styleToolMenu(QVBaseTradeView& strip);

private:
    static void show(JYPagesView& pages, qint64 index);

    const UserManager& m_users;
    const Index m_index;
    const SetIndex m_setIndex;
};
