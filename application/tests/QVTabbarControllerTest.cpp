/*
 * Tests for QVTabbarController, a container that shows one page view at a time inside a host
 * widget. Each test builds pages, selects indices and then checks the selected and last index,
 * which view sits in the host, its geometry, refresh calls and QObject ownership. Fixture shows a
 * 300x200 host and calls setView before setViewControllers, so pages are handed to a container
 * that already has its host.
 */
#include "GUI_Layer/AppKit/QVTabbarController.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace {

// Page counts its refreshAllModules and viewDidAppear calls, so tests can tell whether the
// container refreshed it or showed it again.
class Page : public QVBaseViewController
{
public:
    int refreshes = 0;
    int appearances = 0;

    void refreshAllModules() override { ++refreshes; }
    void viewDidAppear() override { ++appearances; }
};

// PlainPage derives from ViewController rather than QVBaseViewController, so
// RefreshReachesOnlyBasePages can select a page that the refresh must skip.
class PlainPage : public ViewController
{
};

// A container in a shown host, with its pages.
struct Fixture
{
    QWidget host;
    QVTabbarController tabbar;
    QList<Page*> pages;

    explicit Fixture(int count)
    {
        host.resize(300, 200);
        host.show();
        tabbar.setView(&host);
        QList<ViewController*> list;
        for (int i = 0; i < count; ++i) {
            pages.append(new Page);
            list.append(pages.last());
        }
        tabbar.setViewControllers(list);
    }

    // Returns the host's only direct child widget, or nullptr if there is none; a second child
    // fails the test, because only the selected page's view may sit in the host.
    QWidget* shownView() const
    {
        QWidget* shown = nullptr;
        for (QWidget* child : host.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            EXPECT_EQ(shown, nullptr) << "more than one page in the host";
            shown = child;
        }
        return shown;
    }
};

} // namespace

TEST(QVTabbarController, SelectionRules)
{
    struct Case
    {
        const char* name;
        std::vector<quint64> selections;
        quint64 selectedIndex;
        qint64 lastIndex;
    };
    // With six pages, "a to b" (1 then 4) ends at 4 with last 1, and "2 to 5 to 2" ends at 2 with
    // last 5. Index 6 in "at the page count" and 99 in "beyond" are ignored, so 2,3,99 keeps 3
    // with last 2. Selecting 4 twice leaves last at 0, so a repeat selection never records itself
    // as last.
    const Case cases[] = {
        {"first selection", {3}, 3, 0},
        {"a to b", {1, 4}, 4, 1},
        {"2 to 5 to 2", {2, 5, 2}, 2, 5},
        {"same index again", {4, 4}, 4, 0},
        {"at the page count", {2, 6}, 2, 0},
        {"beyond the page count", {2, 3, 99}, 3, 2},
    };
    for (const Case& c : cases) {
        // A new fixture for each case makes lastIndex start from its initial 0.
        Fixture fixture(6);
        for (quint64 index : c.selections)
            fixture.tabbar.setSelectedIndex(index);

        EXPECT_EQ(fixture.tabbar.selectedIndex(), c.selectedIndex) << c.name;
        EXPECT_EQ(fixture.tabbar.lastIndex(), c.lastIndex) << c.name;
        EXPECT_EQ(fixture.tabbar.selectedViewController(), fixture.pages[int(c.selectedIndex)]) << c.name;
        EXPECT_EQ(fixture.shownView(), fixture.pages[int(c.selectedIndex)]->view()) << c.name;
    }
}

TEST(QVTabbarController, ShownPageFillsTheHostAndFollowsIt)
{
    Fixture fixture(2);
    fixture.tabbar.setSelectedIndex(1);
    // The selected view fills the host, and the resize below shows that it follows later host
    // sizes too.
    EXPECT_EQ(fixture.pages[1]->view()->geometry(), QRect(0, 0, 300, 200));

    fixture.host.resize(500, 120);

    EXPECT_EQ(fixture.pages[1]->view()->geometry(), QRect(0, 0, 500, 120));
    // Page 0 was never selected, so its view must never have been created.
    EXPECT_FALSE(fixture.pages[0]->isViewLoaded());
}

TEST(QVTabbarController, SelectingTheSelectedIndexDoesNotLayOutAgain)
{
    Fixture fixture(3);
    fixture.tabbar.setSelectedIndex(1);
    QWidget* shown = fixture.pages[1]->view();
    // The view is moved off the host's bounds so that any second layout pass would show up as a
    // changed geometry.
    shown->setGeometry(10, 10, 50, 50);
    const int appearances = fixture.pages[1]->appearances;

    fixture.tabbar.setSelectedIndex(1);

    EXPECT_EQ(shown->geometry(), QRect(10, 10, 50, 50));
    EXPECT_EQ(fixture.pages[1]->appearances, appearances);
}

TEST(QVTabbarController, HiddenPagesStayAliveAndHidden)
{
    Fixture fixture(2);
    fixture.tabbar.setSelectedIndex(0);
    QWidget* first = fixture.pages[0]->view();
    first->setObjectName(QStringLiteral("state kept"));

    fixture.tabbar.setSelectedIndex(1);

    // A deselected view is hidden and detached from the host but not deleted. Reselecting index 0
    // brings back the same widget with its object name, and viewDidAppear has run once for each
    // selection.
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(first->parentWidget(), nullptr);
    fixture.tabbar.setSelectedIndex(0);
    EXPECT_EQ(fixture.pages[0]->view(), first);
    EXPECT_EQ(first->objectName(), QStringLiteral("state kept"));
    EXPECT_EQ(fixture.pages[0]->appearances, 2);
}

TEST(QVTabbarController, ReplacingAListKeepsTheSelection)
{
    Fixture fixture(3);
    fixture.tabbar.setSelectedIndex(2);
    QWidget* shown = fixture.pages[2]->view();
    auto* other0 = new Page;
    auto* other1 = new Page;
    auto* other2 = new Page;

    // Replacing the list keeps selectedIndex 2 and leaves the old page's view on screen. Selecting
    // 2 again does nothing, so other2's view is never loaded.
    fixture.tabbar.setViewControllers({other0, other1, other2});
    EXPECT_EQ(fixture.tabbar.selectedIndex(), 2u);
    EXPECT_EQ(fixture.shownView(), shown);

    fixture.tabbar.setSelectedIndex(2);
    EXPECT_EQ(fixture.shownView(), shown);
    EXPECT_FALSE(other2->isViewLoaded());

    // The page actually on screen makes way, not the one now at its index.
    fixture.tabbar.setSelectedIndex(0);
    EXPECT_EQ(fixture.shownView(), other0->view());
    // lastIndex still records 2 across the list swap.
    EXPECT_EQ(fixture.tabbar.lastIndex(), 2);
}

TEST(QVTabbarController, FirstListMakesIndexZeroSelectable)
{
    QWidget host;
    QVTabbarController tabbar;
    tabbar.setView(&host);
    // Before any list is given, nothing is selected; index 0 becomes selectable once a one-page
    // list arrives.
    EXPECT_EQ(tabbar.selectedIndex(), QVTabbarController::NoSelection);

    auto* page = new Page;
    tabbar.setViewControllers({page});
    tabbar.setSelectedIndex(0);

    EXPECT_EQ(tabbar.selectedViewController(), page);
    EXPECT_EQ(page->view()->parentWidget(), &host);
}

TEST(QVTabbarController, RefreshReachesOnlyBasePages)
{
    QWidget host;
    QVTabbarController tabbar;
    tabbar.setView(&host);
    auto* page = new Page;
    auto* plain = new PlainPage;
    tabbar.setViewControllers({page, plain});

    // Only the call made while page is selected counts. The first call runs with nothing shown,
    // and the last runs while plain is selected, so refreshes ends at 1.
    tabbar.refreshViewControllers(); // nothing shown yet
    tabbar.setSelectedIndex(0);
    tabbar.refreshViewControllers();
    tabbar.setSelectedIndex(1);
    tabbar.refreshViewControllers();

    EXPECT_EQ(page->refreshes, 1);
}

TEST(QVTabbarController, KeepsPagesThatHaveAParent)
{
    QObject owner;
    auto* owned = new Page;
    owned->setParent(&owner);
    auto* orphan = new Page;
    {
        QWidget host;
        QVTabbarController tabbar;
        tabbar.setView(&host);
        tabbar.setViewControllers({owned, orphan});
        // The container adopts only pages without a parent, so the orphan is deleted along with
        // tabbar, while owned stays a child of owner after tabbar is destroyed.
        EXPECT_EQ(orphan->parent(), &tabbar);
        EXPECT_EQ(owned->parent(), &owner);
    }
    EXPECT_EQ(owner.children().size(), 1);
}
