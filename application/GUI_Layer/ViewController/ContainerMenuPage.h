#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

#include <QList>
#include <QPointer>

class FKTitleViewController;
class QPushButton;
class QVBaseView;
class QVButton;
class QVTabbarController;

// The frame of the market and self-stock pages: a second-level menu of buttons in a bar across
// the top, a stock title header beside the bar, and under both one container at a time. Each
// container gets a block of its own that shows the title records of its selected rows in the
// header, so the header names the stock selected last in any container. The toggle at the
// right end of the bar collapses and restores the right chart column of every container with
// the header: the container on show at once, the others when they are next shown; the header
// slides out by its width and the bar takes that width, and the next toggle brings both back.
//
// A page makes its menu buttons in the layout (addMenuButtons) and, in its loading, hands over
// its containers (setContainers) and the buttons its menu style and selection walk
// (setMenuItems). Key events and refreshes go to the container on show.
//
// Contract: GUI thread only. Reaching an outlet or the tab controller loads the view.
class ContainerMenuPage : public QVBaseViewController
{
    Q_OBJECT

public:
    static constexpr int PageWidth = 1000;
    static constexpr int PageHeight = 630;
    static constexpr int MenuBarHeight = 30;
    static constexpr int MenuButtonWidth = 88;
    static constexpr int HeaderWidth = 380;

    ContainerMenuPage(QObject* parent, NotificationCenter* center);
    ~ContainerMenuPage() override;

    void keyDownFromSuper(QKeyEvent* event) override;
    // Clears the page's refresh flag and refreshes the container on show.
    void refreshAllModules() override;

    // Marks the button selected and every other menu button not; anything that is not a menu
    // button leaves them all unselected.
    void setSelectedItem(QWidget* item);
    // The toggle's action.
    void showAndHideRightClick();
    // Moves the header by deltaX and widens the bar by it; the first move measures the header.
    void changeTopViewFrame();

    QVBaseView* topView();
    QVBaseView* fenShiTitleView();
    QVBaseView* contentView();
    QPushButton* showAndHideRightBtn();
    FKTitleViewController* fenShiTitleVC() const { return m_fenShiTitleVC; }
    double deltaX() const { return m_deltaX; }
    const QList<QVButton*>& menuItems() const { return m_menuItems; }

protected:
    // The page's menu buttons, made in the bar.
    virtual void addMenuButtons(QVBaseView* bar) = 0;
    // A menu button at its place in the bar, counted from the left.
    static QVButton* makeMenuButton(QVBaseView* bar, const QString& caption, int place);

    QVTabbarController* containerTabs();
    // The containers become the tabs over the content area, in order; the header is put into
    // its area, and every container gets its block to the header.
    void setContainers(const QList<QVBaseViewController*>& containers);
    void setMenuItems(const QList<QVButton*>& items) { m_menuItems = items; }
    void initSelfObjects();
    // The menu style for every menu button; only the one given gets a left border.
    void setErJiMenuState(QVButton* leftBordered = nullptr);
    void applyCurrentTheme();

    QWidget* loadView() override;

private:
    void addTitleBlock(QVBaseViewController* container);

    QVTabbarController* m_tabs;
    FKTitleViewController* m_fenShiTitleVC = nullptr;
    QPointer<QVBaseView> m_topView;
    QPointer<QVBaseView> m_fenShiTitleView;
    QPointer<QVBaseView> m_contentView;
    QPointer<QPushButton> m_showAndHideRightBtn;
    QList<QVButton*> m_menuItems;
    double m_deltaX = 0;
};
