/*
 * Checks JYPagesView, which keeps a list of pages and a row of tool-bar buttons and puts only the
 * selected page into its own widget tree, sized to fill it. A selection sends the old page its
 * disappear hook and the new page its appear and load hooks, then restyles the buttons; a button's
 * tag property, where set, decides which index it stands for. After upThemes a border pass is
 * pending, and it runs on the next selection that styles a themed last button. Data clears, data
 * reloads and skin reloads are passed on to the pages.
 */
#include "Trade/GUI_Layer/Controls/JYPagesView.h"

#include "GUI_Layer/AppKit/QVButtonTitleStyle.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include "QStringPrinting.h"
#include "RecordingTradeView.h"
#include "ScopedTradeSkin.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

// A colour no skin style is expected to use; finding it still in place after a call shows the call
// left that button unstyled.
const QColor Marker(1, 2, 3);

// A shown paged view of three recording pages with three themed buttons on a host.
struct Pages
{
    // The skin comes in through a scoped guard, White unless a test picks another, so the theme
    // colours the tests read are those of a known skin.
    explicit Pages(qint64 skinId = JYThemesManage::WhiteSkin)
        : skin(skinId)
    {
        view.resize(300, 200);
        // The buttons are parented to the host, not the view, so the host owns them; the pages
        // start without a parent and are handed to the view.
        for (int i = 0; i < 3; ++i) {
            pages.append(new RecordingTradeView);
            buttons.append(new WTButton(&host));
        }
        view.setPageViews({pages.begin(), pages.end()});
        view.setToolBarButtons({buttons.begin(), buttons.end()});
        view.didAppear();
    }

    QList<QVBaseTradeView*> pagesInTree() const
    {
        // Only direct children count, since that is where the view puts the page it shows.
        return view.findChildren<QVBaseTradeView*>(Qt::FindDirectChildrenOnly);
    }

    // Tests call this after their setup selection, so later checks see only the hooks of the step
    // under test.
    void clearLogs()
    {
        for (RecordingTradeView* page : pages)
            page->clearLog();
    }

    // Declared first, so the skin is in force while host and view are built and stays in force
    // until both are destroyed, since members are destroyed in reverse order.
    ScopedTradeSkin skin;
    // Declared before the view, so the buttons the host owns are still alive while the view is
    // destroyed.
    QWidget host;
    JYPagesView view;
    // Plain pointers for inspection; the view, not this list, deletes the pages.
    QList<RecordingTradeView*> pages;
    QList<WTButton*> buttons;
};

// Colour expectations are read from this shared theme instance, which the fixture's scoped skin
// has set.
const JYThemesManage& theSkin()
{
    return JYThemesManage::shareInstance();
}

} // namespace

TEST(JYPagesView, SelectingTheShownOrAMissingPageDoesNothing)
{
    Pages paged;
    paged.view.setSelectedIndex(1);
    paged.clearLogs();
    paged.buttons[1]->setBackgroundColor(Marker);

    // Index 1 is already shown, 3 is one past the last of three pages and NoSelection is no page;
    // each must leave index 1, its button and every page's hooks untouched.
    for (const quint64 index : {quint64(1), quint64(3), JYPagesView::NoSelection}) {
        paged.view.setSelectedIndex(index);

        EXPECT_EQ(paged.view.selectedIndex(), 1u) << index;
        EXPECT_EQ(paged.buttons[1]->backgroundColor(), Marker) << index << ": no restyle";
        for (RecordingTradeView* page : paged.pages)
            EXPECT_TRUE(page->log().hooks.isEmpty()) << index;
    }
}

TEST(JYPagesView, ZeroOnANewViewWithoutPagesDoesNothing)
{
    ScopedTradeSkin skin(JYThemesManage::WhiteSkin);
    QWidget host;
    auto* button = new WTButton(&host);
    JYPagesView view;
    view.setToolBarButtons({button});

    // Unlike index 3 above, index 0 on a view with no pages is stored, yet there is no page to
    // show and the button keeps its never-set colour.
    view.setSelectedIndex(0);

    EXPECT_EQ(view.selectedIndex(), 0u);
    EXPECT_EQ(view.selectedView(), nullptr);
    EXPECT_FALSE(button->backgroundColor().isValid());
}

TEST(JYPagesView, ASelectionSwapsThePagesAndLeavesOneInTheTree)
{
    Pages paged;
    paged.view.setSelectedIndex(0);
    paged.clearLogs();

    // Moving from page 0 to page 2 swaps only those two; page 1 hears nothing.
    paged.view.setSelectedIndex(2);

    EXPECT_EQ(paged.pages[0]->log().hooks, QStringList{QStringLiteral("didDisappear")});
    EXPECT_EQ(paged.pages[2]->log().hooks, (QStringList{QStringLiteral("didAppear"), QStringLiteral("didLoad")}));
    EXPECT_EQ(paged.pagesInTree(), QList<QVBaseTradeView*>{paged.pages[2]});
    EXPECT_EQ(paged.view.selectedView(), paged.pages[2]);
    EXPECT_EQ(paged.pages[2]->geometry(), paged.view.rect());
    // A parentless widget that stayed visible would become a window of its own, so the page taken
    // out of the tree must be hidden.
    EXPECT_TRUE(paged.pages[0]->isHidden()) << "out of the tree, not a window";

    // The first size check holds before showing; resizing the shown view checks that the page
    // keeps filling it afterwards.
    paged.view.show();
    paged.view.resize(400, 250);
    EXPECT_EQ(paged.pages[2]->geometry(), paged.view.rect()) << "the page follows the view's size";
}

TEST(JYPagesView, ButtonsAreStyledByTagWithBordersOnThePassAfterUpThemes)
{
    Pages paged;
    // Button 0 stands for page 2 and button 2 for page 0 by their tags, so selecting 2 colours
    // button 0 and leaves button 2 unselected; button 1 has no tag and is unselected too.
    paged.buttons[0]->setProperty(JYPagesView::TagProperty, 2);
    paged.buttons[2]->setProperty(JYPagesView::TagProperty, 0);
    // Set by hand to show that the border pass sets top, bottom and right borders but leaves the
    // left one as it finds it.
    paged.buttons[0]->setLeftBorder(true);

    paged.view.setSelectedIndex(2);

    const QColor selected = theSkin().button_ToolMenuSelected_BgColor();
    const QColor unselected = theSkin().button_ToolMenuNoSelected_BgColor();
    EXPECT_EQ(paged.buttons[0]->backgroundColor(), selected) << "matched by its tag";
    EXPECT_EQ(paged.buttons[0]->highlightBackgroundColor(), selected);
    EXPECT_EQ(paged.buttons[0]->titleColor(), theSkin().button_ToolMenuSelected_TextColor());
    EXPECT_EQ(paged.buttons[2]->backgroundColor(), unselected);
    EXPECT_EQ(paged.buttons[1]->highlightBackgroundColor(), unselected);
    for (WTButton* button : paged.buttons) {
        EXPECT_TRUE(button->topBorder() && button->bottomBorder() && button->rightBorder());
        EXPECT_EQ(button->borderColor(), theSkin().broder_Color());
        EXPECT_EQ(button->borderWidth(), theSkin().border_Width());
    }
    EXPECT_TRUE(paged.buttons[0]->leftBorder()) << "the left border keeps its setting";
    EXPECT_FALSE(paged.buttons[1]->leftBorder());
    EXPECT_FALSE(paged.view.isToolBarBtnUpThemes()) << "drawn once";

    // The first pass cleared the border flag, so a marked border colour survives the next
    // selection while the selected background still moves to button 1.
    paged.buttons[1]->setBorderColor(Marker);
    paged.view.setSelectedIndex(1);
    EXPECT_EQ(paged.buttons[1]->borderColor(), Marker) << "no borders on a pass without upThemes";
    EXPECT_EQ(paged.buttons[1]->backgroundColor(), selected);
}

TEST(JYPagesView, UpThemesWithoutASelectionStylesNothingAndKeepsTheBorderFlag)
{
    Pages paged;

    // With nothing selected there is no button to style; upThemes only leaves the border pass
    // pending.
    paged.view.upThemes();

    EXPECT_EQ(paged.view.selectedIndex(), JYPagesView::NoSelection);
    for (WTButton* button : paged.buttons) {
        EXPECT_FALSE(button->backgroundColor().isValid());
        EXPECT_FALSE(button->topBorder());
    }
    EXPECT_TRUE(paged.view.isToolBarBtnUpThemes());

    // The first selection afterwards draws the borders and clears the flag.
    paged.view.setSelectedIndex(0);
    EXPECT_TRUE(paged.buttons[2]->topBorder()) << "the next pass draws them";
    EXPECT_FALSE(paged.view.isToolBarBtnUpThemes());
}

TEST(JYPagesView, PlainButtonsTakeTheTitleColourAndABezelWhenSelected)
{
    ScopedTradeSkin skin(JYThemesManage::BlackSkin);
    QWidget host;
    auto* first = new QPushButton(&host);
    auto* second = new QPushButton(&host);
    JYPagesView view;
    // Plain QPushButtons are styled through flatness and the title style: the unselected one flat
    // with the unselected text colour, the selected one raised with the selected colour.
    view.setPageViews({new RecordingTradeView, new RecordingTradeView});
    view.setToolBarButtons({first, second});

    view.setSelectedIndex(1);

    EXPECT_TRUE(first->isFlat());
    EXPECT_EQ(QVButtonTitleStyle::of(first).textColor, theSkin().button_ToolMenuNoSelected_TextColor());
    EXPECT_FALSE(second->isFlat());
    EXPECT_EQ(QVButtonTitleStyle::of(second).textColor, theSkin().button_ToolMenuSelected_TextColor());
    EXPECT_TRUE(view.isToolBarBtnUpThemes()) << "only a themed last button ends the border pass";
}

TEST(JYPagesView, ADataReloadReloadsTheShownPageAndEmptiesTheOthers)
{
    Pages paged;
    paged.view.setSelectedIndex(1);
    paged.clearLogs();

    // The shown page is cleared for a reload and then reloads; pages not shown are cleared as for
    // a logout and are not reloaded.
    paged.view.reloadTradeData();

    EXPECT_EQ(paged.pages[1]->log().clearKinds, QList<qint64>{QVBaseTradeView::ClearKindReload});
    EXPECT_EQ(paged.pages[1]->log().count(QStringLiteral("reloadTradeData")), 1);
    for (const int hidden : {0, 2}) {
        EXPECT_EQ(paged.pages[hidden]->log().clearKinds, QList<qint64>{QVBaseTradeView::ClearKindLogout}) << hidden;
        EXPECT_EQ(paged.pages[hidden]->log().count(QStringLiteral("reloadTradeData")), 0) << hidden;
    }
}

TEST(JYPagesView, ClearsAndSkinReloadsReachEveryPage)
{
    Pages paged;
    paged.view.setSelectedIndex(1);
    // Called before the clears, so these must reach every page even with the paged view
    // disappeared.
    paged.view.didDisappear();
    paged.clearLogs();
    paged.buttons[1]->setBackgroundColor(Marker);

    // The cause is passed on to each page as the matching clear kind: ClearCauseAppClose arrives
    // as ClearKindAppClose.
    paged.view.shouldClearTradeDataWithType(QVBaseTradeView::ClearCauseAppClose);
    paged.view.reloadThemes();

    for (RecordingTradeView* page : paged.pages) {
        EXPECT_EQ(page->log().clearKinds, QList<qint64>{QVBaseTradeView::ClearKindAppClose});
        EXPECT_EQ(page->log().count(QStringLiteral("reloadThemes")), 1);
    }
    EXPECT_EQ(paged.buttons[1]->backgroundColor(), theSkin().button_ToolMenuSelected_BgColor())
        << "the skin reload restyles the buttons";
}

TEST(JYPagesView, ANewPageListTakesTheShownPageOutAndDeletesTheDroppedOnes)
{
    Pages paged;
    paged.view.setSelectedIndex(0);
    // The shared log is kept because the new list deletes page 0, and its last hook must still be
    // readable afterwards.
    const auto shownLog = paged.pages[0]->sharedLog();
    // A QPointer turns null when its page is deleted, which tells the dropped page from the kept
    // one.
    const QPointer<RecordingTradeView> kept = paged.pages[1];
    const QPointer<RecordingTradeView> dropped = paged.pages[0];
    auto* added = new RecordingTradeView;

    // Page 0 is in neither list, so it goes; page 1 stays and a new page joins.
    paged.view.setPageViews({kept.data(), added});

    EXPECT_EQ(shownLog->hooks.last(), QStringLiteral("didDisappear"));
    EXPECT_TRUE(paged.pagesInTree().isEmpty());
    EXPECT_EQ(paged.view.selectedView(), nullptr);
    EXPECT_EQ(paged.view.selectedIndex(), JYPagesView::NoSelection);
    EXPECT_TRUE(dropped.isNull());
    EXPECT_FALSE(kept.isNull());

    // Index 0 now names the kept page, the first of the new list.
    paged.view.setSelectedIndex(0);
    EXPECT_EQ(paged.pagesInTree(), QList<QVBaseTradeView*>{kept.data()});
}
