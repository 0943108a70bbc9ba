/*
 * Lays out and drives a market container: a menu bar and a list area with the chart column at the
 * right. loadView takes the Frame from the subclass's layoutResource, usually frameLayout plus its
 * buttons, and keeps its three areas; each outlet getter calls view() first, so reading it loads
 * the view. Lists are made by class name through the parts factory once, cached in m_lists and
 * announced through listCreated, then put into tab controllers over the list area. showListTab
 * keeps m_currentTableVC in step with the selected tab, and refreshes and key events go to that
 * list and to the right column.
 */
#include "GUI_Layer/ViewController/MarketContainerController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/ViewController/ContainerPartsFactory.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"

#include <QKeyEvent>

namespace {

// Corner radius given to every menu button styleMenuButtons reaches.
constexpr double MenuCornerRadius = 3.0;

} // namespace

MarketContainerController::MarketContainerController(const RightChartColumn::Setup& column, QObject* parent,
                                                     NotificationCenter* center, ContainerPartsFactory* parts)
    : ColumnContainerController(column, parent, center, parts)
{
}

// The lists go before the factory that made them.
MarketContainerController::~MarketContainerController()
{
    // Every list made through listNamed is recorded in m_lists and deleted here; m_currentTableVC
    // is a QPointer, so it turns null with its list.
    qDeleteAll(m_lists);
}

MarketContainerController::Frame MarketContainerController::frameLayout()
{
    Frame frame;
    frame.view = new QVBaseView;
    frame.view->resize(ContainerWidth, ContainerHeight);
    // With the defaults listHeight is 600 - 30 = 570: the menu bar's frame is (0, 570, 1000, 30),
    // the list area (0, 0, 620, 570) and the column (620, 0, 380, 570).
    const double listHeight = ContainerHeight - MenuBarHeight;
    // The list area and the menu bar take a change of width, the column keeps its width at the
    // right edge, and the areas below the menu bar take a change of height.
    using namespace AutoresizingMask;
    frame.topView = QVBaseView::areaIn(frame.view, QRectF(0, listHeight, ContainerWidth, MenuBarHeight),
                                       FlexibleWidth | FlexibleBottomMargin);
    frame.viewForTable = QVBaseView::areaIn(frame.view, QRectF(0, 0, ContainerWidth - ColumnWidth, listHeight),
                                            FlexibleWidth | FlexibleHeight);
    frame.rightView = QVBaseView::areaIn(frame.view, QRectF(ContainerWidth - ColumnWidth, 0, ColumnWidth, listHeight),
                                         FlexibleLeftMargin | FlexibleHeight);
    return frame;
}

QVButton* MarketContainerController::addMenuButton(QVBaseView* bar, const QString& caption, double x, double width)
{
    auto* button = new QVButton(bar);
    button->setText(caption);
    // A 3-unit margin on each side of the bar's height: with a 30-high bar the button is 24 high
    // at y 3.
    FrameConversion::place(button, QRectF(x, 3, width, MenuBarHeight - 6));
    return button;
}

QWidget* MarketContainerController::loadView()
{
    // The areas are kept in QPointers, so each reads null once its widget has been deleted.
    const Frame frame = layoutResource();
    // The name comes from the meta-object of the concrete subclass, e.g. MeiGuContainerController.
    frame.view->setObjectName(QString::fromLatin1(metaObject()->className()));
    m_topView = frame.topView;
    m_viewForTable = frame.viewForTable;
    m_rightView = frame.rightView;
    return frame.view;
}

QVBaseView* MarketContainerController::topView()
{
    // view() loads the view if it is not yet loaded, which fills the outlet before it is read.
    view();
    return m_topView;
}

QVBaseView* MarketContainerController::viewForTable()
{
    view();
    return m_viewForTable;
}

QVBaseView* MarketContainerController::rightView()
{
    view();
    return m_rightView;
}

void MarketContainerController::initObjects()
{
    // viewForTable() loads the view, so by the time m_rightView is read as the second argument it
    // has been filled.
    rightColumn().initObjects(viewForTable(), m_rightView);
}

void MarketContainerController::styleMenuButtons()
{
    // Only QVButtons are styled; any other menu item is skipped.
    for (QWidget* item : std::as_const(m_toolBarItems)) {
        auto* button = qobject_cast<QVButton*>(item);
        if (!button)
            continue;
        button->setShouldTracking(true);
        button->setCanBeSelected(true);
        button->setTextColorDefault(QColor(30, 50, 65));
        button->setTextColorSelected(QColor(255, 255, 255));
        button->setBackgroundColor(QColor(Qt::transparent));
        button->setBackgroundColorSelected(QColor(121, 122, 123));
        button->setCornerRadius(MenuCornerRadius);
    }
}

void MarketContainerController::setSelectedItem(QWidget* item)
{
    // Exactly the item matching a QVButton ends selected; a non-button item or null leaves every
    // button unselected.
    for (QWidget* each : std::as_const(m_toolBarItems))
        if (auto* button = qobject_cast<QVButton*>(each))
            button->setIsSelected(button == item);
}

HuShenBaseTableViewController* MarketContainerController::listNamed(const QString& className)
{
    // A cached list is returned as is. A failed creation is not cached, so the next call tries
    // again.
    if (HuShenBaseTableViewController* made = m_lists.value(className))
        return made;
    HuShenBaseTableViewController* list = parts().createList(className, nullptr);
    if (!list)
        return nullptr;
    m_lists.insert(className, list);
    // listCreated runs once per list, after it has been cached.
    listCreated(list);
    return list;
}

HuShenBaseTableViewController* MarketContainerController::madeListNamed(const QString& className) const
{
    return m_lists.value(className);
}

HuShenBaseTableViewController* MarketContainerController::currentTableVC() const
{
    return m_currentTableVC;
}

void MarketContainerController::setCurrentTableVC(HuShenBaseTableViewController* list)
{
    m_currentTableVC = list;
}

QVTabbarController* MarketContainerController::makeListTabs(const QList<HuShenBaseTableViewController*>& lists)
{
    // Widens the list pointers to their ViewController base for makeTabs.
    return makeTabs(QList<ViewController*>(lists.begin(), lists.end()));
}

QVTabbarController* MarketContainerController::makeListTabs(const QStringList& classNames)
{
    QList<HuShenBaseTableViewController*> lists;
    // Lists are made or reused in the given order, which becomes the tab order.
    for (const QString& className : classNames)
        lists.append(listNamed(className));
    return makeListTabs(lists);
}

QVTabbarController* MarketContainerController::makeTabs(const QList<ViewController*>& pages)
{
    // The container is the tab controller's parent, and the list area becomes its view, so the
    // pages show there.
    auto* tabs = new QVTabbarController(this, &notificationCenter());
    tabs->setView(viewForTable());
    tabs->setViewControllers(pages);
    return tabs;
}

void MarketContainerController::showListTab(QVTabbarController* tabs, quint64 index)
{
    tabs->setSelectedIndex(index);
    // m_currentTableVC turns null when the selected page is not a HuShenBaseTableViewController.
    m_currentTableVC = qobject_cast<HuShenBaseTableViewController*>(tabs->selectedViewController());
}

void MarketContainerController::refreshAllModules()
{
    // The list on show refreshes only if there is one; the column's chart view is refreshed in
    // every case.
    if (m_currentTableVC)
        m_currentTableVC->refreshAllModules();
    rightColumn().refreshFenShiKLineView();
}

void MarketContainerController::keyDownFromSuper(QKeyEvent* event)
{
    // Key events reach only the list on show; with no list or a null event nothing happens.
    if (m_currentTableVC && event)
        m_currentTableVC->keyDownFromSuper(*event);
}
