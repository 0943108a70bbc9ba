/*
 * Drives the pull-down list through its public calls and real mouse clicks on a shown window, then
 * checks what the delegate hears and how the popover, rows and marks look. Each test builds an
 * Owner first, so a skin is in force and an exposed button exists before setMenuItemArray hangs
 * the list from it. Picks go through the table's viewport as clicks, so the delegate is reached
 * the way a user reaches it. The mark is read back from the model's decoration in column 0.
 */
#include "Trade/GUI_Layer/Controls/PullDownListingViewController.h"

#include "GUI_Layer/AppKit/QVTableRowView_Hover.h"
#include "Platform/Popover.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include "QStringPrinting.h"
#include "RecordingPullDownDelegate.h"
#include "ScopedTradeSkin.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Builds labels "item 0" up to "item count-1", so a row's text tells which index it came from.
QStringList itemsOf(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(QStringLiteral("item %1").arg(i));
    return items;
}

// A shown window with the button the lists hang from.
struct Owner
{
    // Shows the window and waits until it is exposed, so the button the popover anchors to has a
    // real place on screen; the skin is set first and lasts as long as the Owner.
    explicit Owner(qint64 skinId = JYThemesManage::WhiteSkin)
        : skin(skinId)
    {
        window.resize(300, 200);
        button->setGeometry(20, 20, 80, 24);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Presses the row as the user would.
    static void pick(PullDownListingViewController& list, int row)
    {
        QTableView* table = list.listTableView();
        // Clicks the centre of column 1, the text column; column 0 holds only the mark.
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }

    static bool marked(const PullDownListingViewController& list, int row)
    {
        // A row counts as marked when column 0 carries any decoration at all.
        return list.listTableView()->model()->index(row, 0).data(Qt::DecorationRole).isValid();
    }

    ScopedTradeSkin skin;
    QWidget window;
    QPushButton* button = new QPushButton(&window);
    RecordingPullDownDelegate delegate;
};

} // namespace

TEST(PullDownListingViewController, NoItemsChangeNothingAndOpenNothing)
{
    Owner owner;
    PullDownListingViewController list;
    // The row set here is kept: with no items the list neither resets it nor builds a popover,
    // even after show().
    list.setSeletedRow(4);

    list.setMenuItemArray({}, 1, &owner.delegate, owner.button);
    list.show();

    EXPECT_TRUE(list.subMenuItemsArray().isEmpty());
    EXPECT_EQ(list.getSeletedRow(), 4);
    EXPECT_EQ(list.popover(), nullptr);
}

TEST(PullDownListingViewController, TheListIsTwentyFivePerRowUpToOneHundredEighty)
{
    Owner owner;
    const struct
    {
        int items;
        int height;
    } cases[] = {{1, 25}, {3, 75}, {7, 175}, {8, 180}, {10, 180}};
    // Each row is 25 high until the list reaches 180, so 7 rows give 175, while 8 rows would give
    // 200 and are capped at 180, as are 10.
    for (const auto& c : cases) {
        PullDownListingViewController list;

        list.setMenuItemArray(itemsOf(c.items), 0, &owner.delegate, owner.button);
        ASSERT_NE(list.popover(), nullptr);

        EXPECT_EQ(list.view()->height(), c.height) << c.items;
        EXPECT_EQ(list.popover()->panel()->size(), list.view()->size()) << "the panel is the list's size";
        EXPECT_EQ(list.numberOfRowsInTableView(), c.items);
        EXPECT_TRUE(list.popover()->isShown()) << c.items;
        EXPECT_EQ(list.listTableView()->rowHeight(0), PullDownListingViewController::RowHeight);
    }
}

TEST(PullDownListingViewController, PickingTheCurrentRowClosesTheListAndReportsIt)
{
    Owner owner;
    PullDownListingViewController list;
    list.setTag(7);
    list.setMenuItemArray(itemsOf(3), 1, &owner.delegate, owner.button);

    // Row 1 is already current; picking it still reports once, with the list's tag and the list
    // itself, and hides the popover.
    Owner::pick(list, 1);

    ASSERT_EQ(owner.delegate.picks.size(), 1);
    EXPECT_EQ(owner.delegate.picks[0].row, 1);
    EXPECT_EQ(owner.delegate.picks[0].tag, 7);
    EXPECT_EQ(owner.delegate.picks[0].controller, &list);
    EXPECT_FALSE(list.popover()->isShown());
}

TEST(PullDownListingViewController, TwoListsOfOneOwnerAreToldApartByTag)
{
    Owner owner;
    PullDownListingViewController priceLock;
    PullDownListingViewController amountLock;
    priceLock.setTag(1);
    amountLock.setTag(2);
    // Both lists share one delegate, so only the tag set before each pick says which list a report
    // came from.
    priceLock.setMenuItemArray(itemsOf(7), 0, &owner.delegate, owner.button);
    Owner::pick(priceLock, 6);
    amountLock.setMenuItemArray(itemsOf(4), 0, &owner.delegate, owner.button);
    Owner::pick(amountLock, 2);

    ASSERT_EQ(owner.delegate.picks.size(), 2);
    EXPECT_EQ(owner.delegate.picks[0].tag, 1);
    EXPECT_EQ(owner.delegate.picks[0].row, 6);
    EXPECT_EQ(owner.delegate.picks[1].tag, 2);
    EXPECT_EQ(owner.delegate.picks[1].row, 2);
}

TEST(PullDownListingViewController, TheMarkFollowsTheCurrentRowAndShowReopens)
{
    Owner owner;
    PullDownListingViewController list;
    list.setMenuItemArray(itemsOf(3), 0, &owner.delegate, owner.button);
    Popover* opened = list.popover();
    EXPECT_TRUE(Owner::marked(list, 0));
    EXPECT_FALSE(Owner::marked(list, 1));

    Owner::pick(list, 2);
    EXPECT_TRUE(Owner::marked(list, 2));
    EXPECT_FALSE(Owner::marked(list, 0));

    // Setting the row and showing again reuses the first popover instead of building a new one,
    // and moves the mark to the new row.
    list.setSeletedRow(1);
    list.show();

    EXPECT_EQ(list.popover(), opened) << "the same panel";
    EXPECT_TRUE(opened->isShown());
    EXPECT_EQ(list.getSeletedRow(), 1);
    EXPECT_TRUE(Owner::marked(list, 1));
    EXPECT_FALSE(Owner::marked(list, 2));
    EXPECT_EQ(list.listTableView()->model()->index(1, 1).data().toString(), QStringLiteral("item 1"));
}

TEST(PullDownListingViewController, FollowsTheSkin)
{
    for (const qint64 skinId : {JYThemesManage::WhiteSkin, JYThemesManage::BlackSkin}) {
        Owner owner(skinId);
        PullDownListingViewController list;

        list.setMenuItemArray(itemsOf(2), 0, &owner.delegate, owner.button);

        const JYThemesManage& skin = JYThemesManage::shareInstance();
        EXPECT_EQ(list.jyContentView()->jyBackgroundColor(), skin.jyPullDownListVC_ContentViewView_BgColor());
        EXPECT_EQ(list.listTableView()->model()->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
                  skin.laber_TextColor());
        auto* rows = qobject_cast<QVTableRowView_Hover*>(list.listTableView()->itemDelegate());
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->bgColorForMouseEnter(), skin.jyPullDownListVC_TableRow_HoverBgColor());
        // A panel window colour with lightness below 128 counts as dark, and only the black skin
        // must give a dark panel.
        const bool dark = list.popover()->panel()->palette().color(QPalette::Window).lightness() < 128;
        EXPECT_EQ(dark, skinId == JYThemesManage::BlackSkin) << skinId;
    }
}
