#pragma once

#include "GUI_Layer/ViewController/ColumnContainerController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

class FenshiGraphView;
class IndexTitleView;
class QVBaseView;
class QVSelfListController;

// A container of the self-stock page: one of the user's own lists in the list area, and beside
// it the right chart column in the stock-and-reference arrangement: the intraday chart of the
// stock selected in the list above (111, snapshot 222), the intraday chart of its reference
// index below (112, snapshot 224) and the index's name in the title strip. The list reports
// its selected row through a notification of its own, observed from loading until the
// container is freed; only arrays are taken, and only while the container is shown. Key events
// and refreshes go to the list; leaving the screen cancels both charts' pushes and takes them
// off the data service, so that the other container, whose charts use the same ids, alone
// hears the replies.
//
// Written once: a container gives its list's class and its notification name.
//
// Contract: GUI thread only. The list, the column and the observer are set up when the view
// loads; the charts stay empty until the list reports a row.
class SelfListContainerController : public ColumnContainerController
{
    Q_OBJECT

public:
    static constexpr int ContainerWidth = 1000;
    static constexpr int ContainerHeight = 600;
    static constexpr int ColumnWidth = 380;

    struct Traits
    {
        // The list's class, made by the parts factory.
        QString tableClassName;
        // The name under which the list posts its selected row.
        QString notificationName;
    };

    SelfListContainerController(const Traits& traits, QObject* parent, NotificationCenter* center,
                                ContainerPartsFactory* parts);
    ~SelfListContainerController() override;

    void viewDidLoad() override;
    // The list, then both charts.
    void refreshAllModules() override;
    void keyDownFromSuper(QKeyEvent* event) override;

    // A notification's object: only an array is taken, and only while the container is shown.
    void theSelectRowDidChanged(const QVariant& object);
    // A list selection record: the stock above, its reference index below.
    void requestAllFenShiView(const QVariantList& record);
    void refreshFenShiKLineView();
    void deleteOrderAllFenShiView();

    // Reaching an outlet loads the view.
    QVBaseView* viewForTable();
    QVBaseView* rightView();
    IndexTitleView* indexTitleView();
    FenshiGraphView* fenshiView();
    FenshiGraphView* daPanFenShiView();
    const Traits& traits() const { return m_traits; }

protected:
    // The list; null before loading.
    QVSelfListController* table() const { return m_table; }
    QWidget* loadView() override;

private:
    void initObjects();
    void initViewForTable();
    void addNotificationsForSelf();

    Traits m_traits;
    QVSelfListController* m_table = nullptr;
    QPointer<QVBaseView> m_viewForTable;
    QPointer<QVBaseView> m_rightView;
};
