/*
 * Builds and drives the lower right panel of the sector page. A registered layout makes a content
 * view holding the member table and a scroll area with the capital pie, and a bar of two switch
 * buttons below it. The selected button decides which child the content view shows and what a
 * sector request loads. Every switch and every request first cancels the pie's subscription, and a
 * switch to the pie requests and subscribes again. An event filter keeps the shown child sized to
 * the content view, and a focus change reported by another view clears the table's selection.
 */
#include "BlockStockRightBottomViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/Drawing/CapitalPieChartView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QColor FlatText(30, 50, 65);
const QColor Border(212, 221, 226);
const QColor BarFill(226, 233, 239);
const QColor SelectedFill(248, 249, 251);

// The lambda runs once during static initialisation and registers the layout under the class name,
// so the registry can build this panel by that name.
[[maybe_unused]] const bool registeredLayout = [] {
    QVTableLayoutRegistry::sharedInstance().registerLayout(u"BlockStockRightBottomViewController"_s,
                                                           &BlockStockRightBottomViewController::layout);
    return true;
}();

// Each switch button gets this styling: it tracks the mouse, can be selected, has a flat
// background that changes when selected, and a 1-pixel right border that separates it from the
// next button.
QVButton* switchButton(QWidget* parent, const QString& title)
{
    auto* button = new QVButton(parent);
    button->setText(title);
    button->setShouldTracking(true);
    button->setCanBeSelected(true);
    button->setTextColorDefault(FlatText);
    button->setBackgroundColor(BarFill);
    button->setBackgroundColorSelected(SelectedFill);
    button->setRightBorder(true);
    button->setBorderWidth(1);
    button->setRightBorderColor(Border);
    return button;
}
}

QWidget* BlockStockRightBottomViewController::layout(QVBaseTableViewController& controller)
{
    // The registry passes the base type, so this cast relies on the layout being registered only
    // for this class.
    auto& panel = static_cast<BlockStockRightBottomViewController&>(controller);
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The content view's two children follow its size by hand (resize events), one at a time.
    panel.m_contentView = new QVBaseView(root);
    auto* table = new QVBaseTableView(panel.m_contentView);
    table->setModel(new QVListTableModel({QVQuoteListLayout::column(55, u"名称"_s, 96),
                                          QVQuoteListLayout::column(int(ChangePercentId), u"涨幅%"_s, 72),
                                          QVQuoteListLayout::column(48, u"涨速%"_s, 64)},
                                         table));
    panel.setMyTable(table);
    panel.m_capitalScrollView = new QScrollArea(panel.m_contentView);
    panel.m_capitalScrollView->setFrameShape(QFrame::NoFrame);
    panel.m_capitalScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pie's scroll area starts hidden, so the table is the first child shown.
    panel.m_capitalScrollView->hide();
    panel.m_viewForCapital = new QVBaseView;
    // The pie stands at the container's top; below it the container continues the chart's white.
    panel.m_viewForCapital->setBackgroundColor(Qt::white);
    panel.m_capitalScrollView->setWidget(panel.m_viewForCapital);
    // The pie is a child of the scrolled container, so it scrolls with it; it takes its data
    // service from the controller's services.
    panel.m_capitalPieView = new CapitalPieChartView(panel.m_viewForCapital, panel.services().dataService);

    panel.m_switchView = new QVBaseView(root);
    panel.m_switchView->setFixedHeight(SwitchBarHeight);
    auto* bar = new QHBoxLayout(panel.m_switchView);
    bar->setContentsMargins(0, 1, 0, 0);
    bar->setSpacing(0);
    panel.m_topTenButton = switchButton(panel.m_switchView, u"成分股"_s);
    panel.m_capitalButton = switchButton(panel.m_switchView, u"资金流向"_s);
    // The buttons have no height of their own to offer: they take the bar's, below its border.
    for (QVButton* button : {panel.m_topTenButton, panel.m_capitalButton})
        button->setFixedHeight(SwitchBarHeight - 1);
    bar->addWidget(panel.m_topTenButton);
    bar->addWidget(panel.m_capitalButton);
    // Both connections use the panel as context, so they are removed when the panel is destroyed.
    connect(panel.m_topTenButton, &QAbstractButton::clicked, &panel, [&panel] { panel.showTopTenTable(); });
    connect(panel.m_capitalButton, &QAbstractButton::clicked, &panel, [&panel] { panel.showCapitalPic(); });

    // Stretch 1 gives the content view all the height that the fixed-height bar leaves.
    column->addWidget(panel.m_contentView, 1);
    column->addWidget(panel.m_switchView);
    return root;
}

void BlockStockRightBottomViewController::initObjects()
{
    BanKuaiGeGuBaseTableViewController::initObjects();
    setDataTypes({5, 55, int(ChangePercentId), 48});
    // The table starts with no stored selected row.
    setSelectedRowIndexs(std::nullopt);
}

void BlockStockRightBottomViewController::viewDidLoad()
{
    BanKuaiGeGuBaseTableViewController::viewDidLoad();
    // The members button is selected before the table is shown, which matches the state that
    // requestForBanKuaiGeGuBottomViewWithLinkCode reads.
    setSwitchViewState();
    showTopTenTableView();
    // From here on, each resize of the content view resizes the child on show through eventFilter.
    m_contentView->installEventFilter(this);
    notificationCenter()->addObserver(this, AppNotification::FocusDidChangedBetweenViews,
                                      [this](const Notification& note) { actionForFoucsDidChange(note.object); });
}

void BlockStockRightBottomViewController::setSwitchViewState()
{
    m_switchView->setBackgroundColor(BarFill);
    m_switchView->setTopBorder(true);
    m_switchView->setBorderWidth(1);
    m_switchView->setBorderColor(Border);
    // The button list is filled only once, and setSelectedItem walks only this list.
    if (m_btnsMArr.isEmpty())
        m_btnsMArr = {m_topTenButton, m_capitalButton};
    setSelectedItem(m_topTenButton);
}

void BlockStockRightBottomViewController::setSelectedItem(QVButton* button)
{
    // Only the button passed in ends up selected; a null or unknown button leaves both unselected.
    for (QVButton* item : std::as_const(m_btnsMArr))
        item->setIsSelected(item == button);
}

QWidget* BlockStockRightBottomViewController::topTenScrollView() const
{
    // Null while no table has been set; the layout sets one.
    return myTable() ? baseTable() : nullptr;
}

void BlockStockRightBottomViewController::requestForBanKuaiGeGuBottomViewWithLinkCode(const QString& linkCode,
                                                                                     const QString& stockName)
{
    // view() loads the view first, so the buttons exist before their state is read.
    view();
    // The pie's subscription is cancelled before either branch runs; if the pie is selected, it is
    // requested and subscribed again at once, and if neither button is selected the call only
    // cancels.
    deleteOrderPieView();
    if (m_topTenButton->isSelected()) {
        showTopTenTableView();
        requestForBanKuaiGeGuWithLinkCode(linkCode, stockName);
    } else if (m_capitalButton->isSelected()) {
        showCapitalPieChart();
        requestForCapitalPie();
    }
}

void BlockStockRightBottomViewController::showTopTenTable()
{
    setSelectedItem(m_topTenButton);
    showTopTenTableView();
    // Switching back to the members leaves the pie cancelled and makes no new member request, so
    // the table keeps its last sector.
    deleteOrderPieView();
}

void BlockStockRightBottomViewController::showCapitalPic()
{
    setSelectedItem(m_capitalButton);
    showCapitalPieChart();
    deleteOrderPieView();
    requestForCapitalPie();
}

void BlockStockRightBottomViewController::showInContent(QWidget* shown, QWidget* hidden)
{
    hidden->hide();
    // The shown child takes the content view's whole rect at this moment; later size changes reach
    // it through eventFilter.
    shown->setGeometry(m_contentView->rect());
    shown->show();
}

void BlockStockRightBottomViewController::showTopTenTableView()
{
    showInContent(topTenScrollView(), m_capitalScrollView);
}

void BlockStockRightBottomViewController::showCapitalPieChart()
{
    showInContent(m_capitalScrollView, topTenScrollView());
    // The pie is laid out after the scroll area has its geometry, because updateCapitalPieView
    // reads the scroll area's size.
    updateCapitalPieView();
}

void BlockStockRightBottomViewController::updateCapitalPieView()
{
    // For an area 400 wide and 300 high: 300 < 350 turns the vertical scroll bar on, the container
    // becomes max(360, 300) = 360 high at y 300 − 360 = −60, and on the first layout the pie goes
    // to y 0 with height 350. For an area 500 high: no scroll bar, a container 500 high at y 0,
    // and the pie at y 150.
    const int height = m_capitalScrollView->height();
    const int width = m_capitalScrollView->width();
    m_capitalScrollView->setVerticalScrollBarPolicy(height < PieHeight ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
    const int capitalHeight = std::max(CapitalHeight, height);
    FrameConversion::place(m_viewForCapital, QRectF(0, height - capitalHeight, width, capitalHeight));
    if (m_pieLaidOut)
        return;
    // Once per table: later layouts leave the pie where it is.
    m_pieLaidOut = true;
    FrameConversion::place(m_capitalPieView,
                           QRectF(0, height < PieHeight ? 0 : height - PieHeight, width, PieHeight));
}

void BlockStockRightBottomViewController::deleteOrderPieView()
{
    // Does nothing when there is no pie.
    if (m_capitalPieView)
        m_capitalPieView->deleteOrder();
}

void BlockStockRightBottomViewController::requestForCapitalPie()
{
    if (!m_capitalPieView)
        return;
    // The data is requested before the subscription is made.
    m_capitalPieView->requestData();
    m_capitalPieView->order();
}

void BlockStockRightBottomViewController::actionForFoucsDidChange(const QVariant& object)
{
    // Objects that are not strings, and this class's own name, are ignored; any other name clears
    // both the table's visible selection and the stored selected rows.
    if (object.typeId() != QMetaType::QString || object.toString() == QString::fromLatin1(metaObject()->className()))
        return;
    if (QVBaseTableView* table = baseTable())
        table->clearSelection();
    setSelectedRowIndexs(std::nullopt);
}

bool BlockStockRightBottomViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the content view are handled here; every event is still passed to the base
    // filter.
    if (watched == m_contentView && event->type() == QEvent::Resize) {
        // The shown child is found from the scroll area's visibility relative to the content view,
        // which stays correct while the panel itself is hidden.
        QWidget* shown = m_capitalScrollView->isVisibleTo(m_contentView) ? static_cast<QWidget*>(m_capitalScrollView)
                                                                          : topTenScrollView();
        shown->setGeometry(m_contentView->rect());
        if (shown == m_capitalScrollView)
            updateCapitalPieView();
    }
    return BanKuaiGeGuBaseTableViewController::eventFilter(watched, event);
}
