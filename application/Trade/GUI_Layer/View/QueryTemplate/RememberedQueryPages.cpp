/*
 * Links a paged query view to per-account view state through two member-function pointers, a
 * getter and a setter on JYViewStateModel, so each trade page can remember its own index. The
 * static helpers build a page set: they load the tables, make and place the strip's buttons, fill
 * the pages and style the strip. The two show methods later switch pages and keep the stored index
 * current.
 */
#include "Trade/GUI_Layer/View/QueryTemplate/RememberedQueryPages.h"

#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"
#include "Trade/JYViewStateModel.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"

RememberedQueryPages::RememberedQueryPages(const UserManager& users, Index index, SetIndex setIndex)
    : m_users(users)
    , m_index(index)
    , m_setIndex(setIndex)
{
}

void RememberedQueryPages::showRemembered(JYPagesView& pages) const
{
    const std::shared_ptr<UserModel> account = m_users.getActiveUser();
    // Without an active account the index falls back to 0, the first page.
    show(pages, account ? (account->getJYViewStateModel().*m_index)() : 0);
}

void RememberedQueryPages::showClicked(JYPagesView& pages, const QAbstractButton* sender) const
{
    if (!sender)
        return;
    // The button's tag property carries its page index; a missing or non-numeric property converts
    // to 0 through QVariant.
    const qint64 index = sender->property(JYPagesView::TagProperty).toLongLong();
    if (const std::shared_ptr<UserModel> account = m_users.getActiveUser())
        (account->getJYViewStateModel().*m_setIndex)(index);
    show(pages, index);
}

// A negative index is no page either.
void RememberedQueryPages::show(JYPagesView& pages, qint64 index)
{
    if (index >= 0)
        pages.setSelectedIndex(quint64(index));
}

// The paged view shows it; until then nobody but the caller holds it.
TradeQueryTemplate* RememberedQueryPages::loadQuery(const QString& name, const TradeLayoutRegistry* layouts,
                                                    const JYPagesView& pages)
{
    TradeQueryTemplate* query = QVBaseTradeView::loadFormNibName<TradeQueryTemplate>(name, layouts);
    if (query) {
        // Sized to the paged view's whole area.
        query->setGeometry(pages.rect());
        query->setViewName(name);
    }
    return query;
}

void RememberedQueryPages::fillPages(JYPagesView& pages, const QList<TradeQueryTemplate*>& queries,
                                     const QList<WTButton*>& buttons)
{
    QList<QVBaseTradeView*> loaded;
    for (TradeQueryTemplate* query : queries) {
        // Null entries, from layouts that built no table, are dropped rather than made into empty
        // pages.
        if (query)
            loaded.append(query);
    }
    pages.setPageViews(loaded);
    pages.setToolBarButtons(QList<QAbstractButton*>(buttons.cbegin(), buttons.cend()));
    // The first page shows here; showRemembered can switch to the stored one afterwards.
    pages.setSelectedIndex(0);
}

WTButton* RememberedQueryPages::toolButton(QWidget* strip, const QString& name, const QString& title)
{
    auto* button = new WTButton(strip);
    button->setObjectName(name);
    button->setText(title);
    return button;
}

void RememberedQueryPages::placeToolButtons(const QList<WTButton*>& buttons)
{
    // Each button is 90 wide, so the n-th (from 0) starts at x = 90·n: the third at 180.
    constexpr QSize size(90, StripHeight);
    int x = 0;
    for (WTButton* button : buttons) {
        button->setGeometry(QRect(QPoint(x, 0), size));
        x += size.width();
    }
}

void RememberedQueryPages::styleToolMenu(QVBaseTradeView& strip)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // A skin without a valid strip colour leaves the strip untouched, borders included.
    if (!skin.toolMenuView_BgColor().isValid())
        return;
    strip.setJyBackgroundColor(skin.toolMenuView_BgColor());
    strip.setTopBorder(true);
    strip.setBottomBorder(true);
    strip.setBorderWidth(skin.border_Width());
    strip.setBorderColor(skin.broder_Color());
    strip.update();
}
