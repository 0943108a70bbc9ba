/*
 * Wires one self-list container. It lays out a list area and a fixed-width column area, hands both
 * to the right chart column, fills the list area with a list made by the parts factory, and
 * observes the list's selection notification. A selected row's record goes from the notification
 * through theSelectRowDidChanged to the column, which points its charts. Refreshes and key events
 * go to the list, and leaving the screen goes to the column. The column must get its areas in
 * initObjects before it builds its frame and charts.
 */
#include "GUI_Layer/ViewController/SelfListContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/ContainerPartsFactory.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVSelfListController.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/NotificationCenter.h"

#include <QKeyEvent>

namespace {

// Every self-list container shares this column setup: the stock above and its reference index
// below, with the reference chosen by RightChartColumn::referenceIndex.
RightChartColumn::Setup referenceColumnSetup()
{
    RightChartColumn::Setup setup;
    setup.arrangement = RightChartColumn::Arrangement::StockAndReference;
    setup.upperInstanceId = QuoteInstanceIds::SelfStockIntraday;
    setup.lowerInstanceId = QuoteInstanceIds::SelfStockReferenceIntraday;
    setup.referenceRule = &RightChartColumn::referenceIndex;
    return setup;
}

} // namespace

SelfListContainerController::SelfListContainerController(const Traits& traits, QObject* parent,
                                                         NotificationCenter* center, ContainerPartsFactory* parts)
    : ColumnContainerController(referenceColumnSetup(), parent, center, parts)
    , m_traits(traits)
{
}

// The list goes before the factory that made it.
SelfListContainerController::~SelfListContainerController()
{
    // m_table is held as a raw pointer, so the container frees it itself.
    delete m_table;
}

// The list area takes a change of width; the column keeps its width at the right edge.
QWidget* SelfListContainerController::loadView()
{
    auto* container = new QVBaseView;
    container->setObjectName(QString::fromLatin1(metaObject()->className()));
    container->resize(ContainerWidth, ContainerHeight);
    using namespace AutoresizingMask;
    // Example: 1000 − 380 gives a 620-wide list area at x 0, and the column area starts at x 620
    // with its 380 width.
    const double listWidth = ContainerWidth - ColumnWidth;
    m_viewForTable =
        QVBaseView::areaIn(container, QRectF(0, 0, listWidth, ContainerHeight), FlexibleWidth | FlexibleHeight);
    m_rightView = QVBaseView::areaIn(container, QRectF(listWidth, 0, ColumnWidth, ContainerHeight),
                                     FlexibleLeftMargin | FlexibleHeight);
    return container;
}

void SelfListContainerController::viewDidLoad()
{
    ColumnContainerController::viewDidLoad();
    // This step must come first: the column's frame and chart setters that follow build into the
    // areas handed over here.
    initObjects();
    initViewForTable();
    rightColumn().setViewForRightView();
    rightColumn().setRightTopView();
    rightColumn().setRightBottomView();
    addNotificationsForSelf();
    applyCurrentTheme();
}

void SelfListContainerController::initObjects()
{
    rightColumn().initObjects(m_viewForTable, m_rightView);
}

void SelfListContainerController::initViewForTable()
{
    // A second call keeps the list that already exists.
    if (m_table)
        return;
    m_table = parts().createSelfList(m_traits.tableClassName, nullptr);
    // If the factory knows no such class, the list area stays empty and only a warning is logged;
    // the later uses of m_table check it for null.
    if (m_table)
        AutoresizingMask::fill(m_table->view(), m_viewForTable);
    else
        qWarning("No self list of the class %s", qPrintable(m_traits.tableClassName));
}

void SelfListContainerController::addNotificationsForSelf()
{
    // Every posted object goes through theSelectRowDidChanged, which does the filtering.
    notificationCenter().addObserver(this, m_traits.notificationName,
                                     [this](const Notification& note) { theSelectRowDidChanged(note.object); });
}

QVBaseView* SelfListContainerController::viewForTable()
{
    // view() loads the view on first reach, so the outlet is set before it is returned.
    view();
    return m_viewForTable;
}

QVBaseView* SelfListContainerController::rightView()
{
    view();
    return m_rightView;
}

IndexTitleView* SelfListContainerController::indexTitleView()
{
    view();
    return rightColumn().indexTitleView();
}

FenshiGraphView* SelfListContainerController::fenshiView()
{
    view();
    return rightColumn().fenShiView();
}

FenshiGraphView* SelfListContainerController::daPanFenShiView()
{
    view();
    return rightColumn().lowerFenShiView();
}

// A reply to the table's request may land after the container has left: its charts would
// register under the ids the other container uses, with nobody to cancel them, and the header
// would name a stock of a table not on show. The table selects again when next shown.
void SelfListContainerController::theSelectRowDidChanged(const QVariant& object)
{
    // Any object that is not a QVariantList is dropped, whether the container is shown or not.
    if (object.typeId() == QMetaType::QVariantList && view()->isVisible())
        requestAllFenShiView(object.toList());
}

void SelfListContainerController::requestAllFenShiView(const QVariantList& record)
{
    rightColumn().requestAllFenShiView(record);
}

void SelfListContainerController::refreshFenShiKLineView()
{
    rightColumn().refreshFenShiKLineView();
}

void SelfListContainerController::deleteOrderAllFenShiView()
{
    rightColumn().deleteOrderForRightView();
}

void SelfListContainerController::refreshAllModules()
{
    // The pending-refresh flag clears first. Then the list refreshes, and both charts ask again
    // for the codes they hold.
    setShouldRefresh(false);
    if (m_table)
        m_table->refreshAllModules();
    refreshFenShiKLineView();
}

void SelfListContainerController::keyDownFromSuper(QKeyEvent* event)
{
    // A null event, or a list that was never made, is ignored.
    if (m_table && event)
        m_table->keyDownFromSuper(*event);
}
