/*
 * Holds the pages and the tool-bar buttons as guarded pointers, so a page or button deleted
 * elsewhere reads as null and is passed over. A selection change runs in a fixed order: the old
 * page disappears and leaves the tree, the index moves, the new page is laid over this view and
 * appears, then every button is restyled by comparing its tag with the new index. The border flag
 * is shared between setToolBarButtons, upThemes and styleButton, and is cleared once the last
 * button has had its borders. The trade hooks run on this view first, then on the pages kept
 * aside.
 */
#include "Trade/GUI_Layer/Controls/JYPagesView.h"

#include "GUI_Layer/AppKit/QVButtonTitleStyle.h"
#include "Platform/AutoresizingMask.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// The platform's bordered and borderless buttons.
void setBordered(QAbstractButton& button, bool bordered)
{
    // Other button kinds keep their bezel; a selected button gets the bordered look, an unselected
    // one the flat or auto-raised look.
    if (auto* push = qobject_cast<QPushButton*>(&button))
        push->setFlat(!bordered);
    else if (auto* tool = qobject_cast<QToolButton*>(&button))
        tool->setAutoRaise(!bordered);
}

} // namespace

JYPagesView::JYPagesView(QWidget* parent, const UserManager* users)
    : QVBaseTradeView(parent, users)
{
}

// The page on show goes with the view's children.
JYPagesView::~JYPagesView()
{
    for (const QPointer<QVBaseTradeView>& page : std::as_const(m_pageViews)) {
        // A page whose parent is still this view is left for Qt's child deletion, which runs after
        // this body.
        if (page && page->parentWidget() != this)
            delete page.data();
    }
}

QList<QVBaseTradeView*> JYPagesView::pageViews() const
{
    QList<QVBaseTradeView*> pages;
    for (const QPointer<QVBaseTradeView>& page : m_pageViews)
        pages.append(page.data());
    return pages;
}

void JYPagesView::setPageViews(const QList<QVBaseTradeView*>& pages)
{
    // Only a page still parented here is told it disappears; one already out of the tree is left
    // as it is.
    if (m_selectedView && m_selectedView->parentWidget() == this) {
        m_selectedView->didDisappear();
        takeOutOfTree(m_selectedView);
    }
    m_selectedView = nullptr;
    // The old list is copied before it is overwritten, so the pages it held can still be compared
    // with the new list.
    const QList<QPointer<QVBaseTradeView>> dropped = m_pageViews;
    m_pageViews = QList<QPointer<QVBaseTradeView>>(pages.begin(), pages.end());
    // A page in both lists is kept; only the ones the new list drops are deleted.
    for (const QPointer<QVBaseTradeView>& page : dropped) {
        if (page && !pages.contains(page.data()))
            delete page.data();
    }
    // Every new page starts outside the tree, so none shows until it is selected.
    for (QVBaseTradeView* page : pages)
        takeOutOfTree(page);
    // The view starts at index 0, so setSelectedIndex(0) does nothing before any pages are set;
    // NoSelection lets index 0 be shown, and removeViewWithOldIndex ignores it because it is past
    // every list.
    m_selectedIndex = NoSelection;
}

QList<QAbstractButton*> JYPagesView::toolBarButtons() const
{
    QList<QAbstractButton*> buttons;
    for (const QPointer<QAbstractButton>& button : m_toolBarButtons)
        buttons.append(button.data());
    return buttons;
}

void JYPagesView::setToolBarButtons(const QList<QAbstractButton*>& buttons)
{
    // The old buttons and the border flag stay as they were.
    if (buttons.isEmpty())
        return;
    m_toolBarButtons = QList<QPointer<QAbstractButton>>(buttons.begin(), buttons.end());
    for (qsizetype position = 0; position < buttons.size(); ++position)
        buttons[position]->setProperty(TagProperty, qint64(position));
    m_isToolBarBtnUpThemes = true;
}

void JYPagesView::setSelectedIndex(quint64 index)
{
    if (index == m_selectedIndex || index >= quint64(m_pageViews.size()))
        return;
    // This must run before m_selectedIndex changes, because it takes out the page at the old
    // index.
    removeViewWithOldIndex(m_selectedIndex);
    m_selectedIndex = index;
    setViewWithNewIndex(index);
    setSelectedButtonWithIndex(index);
}

void JYPagesView::setViewWithNewIndex(quint64 index)
{
    QVBaseTradeView* page = index < quint64(m_pageViews.size()) ? m_pageViews[qsizetype(index)].data() : nullptr;
    if (!page)
        return;
    AutoresizingMask::fill(page, this);
    page->didAppear();
    m_selectedView = page;
}

void JYPagesView::removeViewWithOldIndex(quint64 index)
{
    if (index >= quint64(m_pageViews.size()) || !m_pageViews[qsizetype(index)])
        return;
    QVBaseTradeView* page = m_pageViews[qsizetype(index)];
    page->didDisappear();
    takeOutOfTree(page);
}

void JYPagesView::setSelectedButtonWithIndex(quint64 index)
{
    // NoSelection is past every list, so it restyles nothing.
    if (index >= quint64(m_toolBarButtons.size()))
        return;
    for (qsizetype position = 0; position < m_toolBarButtons.size(); ++position) {
        QAbstractButton* button = m_toolBarButtons[position];
        if (!button)
            continue;
        // The tag is stored as qint64 and read back unsigned to match the quint64 index.
        const bool selected = button->property(TagProperty).toULongLong() == index;
        // The last position is flagged so the border pass can end after that button.
        styleButton(*button, selected, position == m_toolBarButtons.size() - 1);
    }
}

void JYPagesView::styleButton(QAbstractButton& button, bool selected, bool isLast)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    const QColor text = selected ? skin.button_ToolMenuSelected_TextColor() : skin.button_ToolMenuNoSelected_TextColor();
    auto* themed = qobject_cast<WTButton*>(&button);
    if (!themed) {
        setBordered(button, selected);
        QVButtonTitleStyle::setTextColor(&button, text);
        return;
    }
    const QColor background = selected ? skin.button_ToolMenuSelected_BgColor() : skin.button_ToolMenuNoSelected_BgColor();
    themed->setBackgroundColor(background);
    themed->setHighlightBackgroundColor(background);
    themed->setTitleColor(text);
    themed->setHighlightTitleColor(text);
    // Without the flag only the colours change, and borders set on an earlier pass stay.
    if (!m_isToolBarBtnUpThemes)
        return;
    themed->setTopBorder(true);
    themed->setBottomBorder(true);
    themed->setRightBorder(true);
    themed->setBorderColor(skin.broder_Color());
    themed->setBorderWidth(skin.border_Width());
    // The flag stays set if the last position holds a deleted or plain button.
    if (isLast)
        m_isToolBarBtnUpThemes = false;
}

void JYPagesView::upThemes()
{
    // With no selection nothing is restyled, and the flag stays set until the next selection.
    m_isToolBarBtnUpThemes = true;
    setSelectedButtonWithIndex(m_selectedIndex);
}

void JYPagesView::reloadTradeData()
{
    QVBaseTradeView::reloadTradeData();
    // The page on show is handled by the base call; the pages kept aside are only cleared, not
    // reloaded.
    forEachPageNotOnShow([](QVBaseTradeView& page) { page.shouldClearTradeDataWithType(ClearCauseLogout); });
}

void JYPagesView::shouldClearTradeDataWithType(qint64 cause)
{
    QVBaseTradeView::shouldClearTradeDataWithType(cause);
    forEachPageNotOnShow([cause](QVBaseTradeView& page) { page.shouldClearTradeDataWithType(cause); });
}

void JYPagesView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    // With no pages, the buttons are not restyled.
    if (m_pageViews.isEmpty())
        return;
    upThemes();
    forEachPageNotOnShow([](QVBaseTradeView& page) { page.reloadThemes(); });
}

// The pages as they were when the hook came; one a hook deleted is passed over.
void JYPagesView::forEachPageNotOnShow(const std::function<void(QVBaseTradeView& page)>& hook) const
{
    const QList<QPointer<QVBaseTradeView>> pages = m_pageViews;
    for (const QPointer<QVBaseTradeView>& page : pages) {
        // The page on show and any page that reports itself as trade-visible are skipped.
        if (page && page != m_selectedView && !page->isTradeVisible())
            hook(*page);
    }
}

// Out of the tree and hidden, so that nothing shows it as a window of its own.
void JYPagesView::takeOutOfTree(QVBaseTradeView* page)
{
    if (page && page->parentWidget())
        page->setParent(nullptr);
}
