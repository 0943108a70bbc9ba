#pragma once

#include "GUI_Layer/ViewController/ColumnContainerController.h"

#include <QHash>
#include <QList>
#include <QPointer>

class HuShenBaseTableViewController;
class QVBaseView;
class QVButton;
class QVTabbarController;

// The common frame of the market page's containers: a menu bar of buttons above a list area
// that shows one quote list at a time, and the right chart column beside it following the row
// selected in the list. Each container gives its menu, lists, chart ids and table keys, and
// runs the loading steps in its own order.
//
// The lists and charts are made through the parts factory (the container's own by default).
// Lists are made once, on first use, and kept; currentTableVC is the list on show, which takes
// key events and refreshes. The areas are laid out with fixed frames; when the container's view
// is resized the list area and the menu bar take the change of width and the column keeps its
// width at the right edge.
//
// Contract: GUI thread only.
class MarketContainerController : public ColumnContainerController
{
    Q_OBJECT

public:
    static constexpr int ContainerWidth = 1000;
    static constexpr int ContainerHeight = 600;
    static constexpr int MenuBarHeight = 30;
    static constexpr int ColumnWidth = 380;

    // A null factory: one of the container's own over the shared services and the centre.
    MarketContainerController(const RightChartColumn::Setup& column, QObject* parent, NotificationCenter* center,
                              ContainerPartsFactory* parts);
    ~MarketContainerController() override;

    void refreshAllModules() override;
    void keyDownFromSuper(QKeyEvent* event) override;

    // Marks the button selected and every other menu item not.
    virtual void setSelectedItem(QWidget* item);

    // Reaching an outlet loads the view.
    QVBaseView* topView();
    QVBaseView* viewForTable();
    QVBaseView* rightView();
    const QList<QWidget*>& toolBarItems() const { return m_toolBarItems; }
    HuShenBaseTableViewController* currentTableVC() const;

protected:
    // What the container's layout makes.
    struct Frame
    {
        QWidget* view = nullptr;
        QVBaseView* topView = nullptr;
        QVBaseView* viewForTable = nullptr;
        QVBaseView* rightView = nullptr;
    };
    // The menu bar across the top, the list area on the left and the column area on the right,
    // in a container of the default size.
    static Frame frameLayout();
    // A menu button of the bar at that x, of the bar's height less a margin.
    static QVButton* addMenuButton(QVBaseView* bar, const QString& caption, double x, double width = 80);
    // The container's layout: the frame with its menu buttons.
    virtual Frame layoutResource() = 0;
    // Called once for each list the container makes.
    virtual void listCreated(HuShenBaseTableViewController* list) { Q_UNUSED(list); }

    // Loading steps.
    void initObjects();
    void setToolBarItems(const QList<QWidget*>& items) { m_toolBarItems = items; }
    // The container menu style, for every plain button of the menu.
    void styleMenuButtons();

    // The list of that class, made on first use.
    HuShenBaseTableViewController* listNamed(const QString& className);
    // The list of that class if it was made; null otherwise.
    HuShenBaseTableViewController* madeListNamed(const QString& className) const;
    void setCurrentTableVC(HuShenBaseTableViewController* list);
    // A tab controller over the list area holding the lists in tab order.
    QVTabbarController* makeListTabs(const QList<HuShenBaseTableViewController*>& lists);
    // The same for the lists of those classes, each made on first use.
    QVTabbarController* makeListTabs(const QStringList& classNames);
    // A tab controller over the list area holding any pages in tab order.
    QVTabbarController* makeTabs(const QList<ViewController*>& pages);
    // Shows a tab of the lists' tab controller and makes its list the one on show.
    void showListTab(QVTabbarController* tabs, quint64 index);

    QWidget* loadView() override;

private:
    QPointer<QVBaseView> m_topView;
    QPointer<QVBaseView> m_viewForTable;
    QPointer<QVBaseView> m_rightView;
    QList<QWidget*> m_toolBarItems;
    QHash<QString, HuShenBaseTableViewController*> m_lists;
    QPointer<HuShenBaseTableViewController> m_currentTableVC;
};
