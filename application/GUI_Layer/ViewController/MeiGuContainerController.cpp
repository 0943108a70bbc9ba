/*
 * Builds the container of three menu buttons over three quote lists in tabs, with the chart column
 * beside them. columnSetup fixes the column's arrangement, chart instance ids and own table key;
 * layoutResource adds the three buttons to the standard frame and connects each to a tab index.
 * viewDidLoad runs the loading steps in order: areas and menu items, button styling, the tab
 * controller with tab 0 on show, the column's three views, then the first button selected and the
 * theme applied. Each list the container makes is given the selection block, which passes the
 * record of the selected row on to the column.
 */
#include "GUI_Layer/ViewController/MeiGuContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/MeiGuBaseTableViewController.h"

using namespace Qt::StringLiterals;

namespace {

RightChartColumn::Setup columnSetup()
{
    RightChartColumn::Setup setup;
    setup.arrangement = RightChartColumn::Arrangement::IntradayAndKLine;
    setup.upperInstanceId = QuoteInstanceIds::MeiGuIntraday;
    setup.lowerInstanceId = QuoteInstanceIds::MeiGuKLine;
    setup.ownTableKeys = {MeiGuContainerController::tableKey()};
    setup.textEntriesOnly = true;
    return setup;
}

} // namespace

const QStringList& MeiGuContainerController::listClasses()
{
    // The order here is the tab order, matching tab indices 0, 1 and 2 of the three buttons.
    static const QStringList classes{u"AllMeiGuTableViewController"_s, u"ZhongGaiGuTableViewController"_s,
                                     u"WellKnowMGTableViewController"_s};
    return classes;
}

const QString& MeiGuContainerController::tableKey()
{
    static const QString key = u"MeiGuStock"_s;
    return key;
}

MeiGuContainerController::MeiGuContainerController(QObject* parent, NotificationCenter* center,
                                                   ContainerPartsFactory* parts)
    : MarketContainerController(columnSetup(), parent, center, parts)
{
    // The block captures a QPointer, not this, so a list still calling it after the container is
    // gone reaches nothing.
    m_selectionBlock = [self = QPointer(this)](const QVariantList& record) {
        if (self)
            self->refreshRightCustomView(record);
    };
}

MeiGuContainerController::~MeiGuContainerController() = default;

MarketContainerController::Frame MeiGuContainerController::layoutResource()
{
    const Frame frame = frameLayout();
    // Buttons 80 wide at x 8, 96 and 184, leaving an 8-unit gap between each (8 + 80 = 88, then
    // 96).
    m_allMeiGuBtn = addMenuButton(frame.topView, u"全部美股"_s, 8);
    m_zhongGaiGuBtn = addMenuButton(frame.topView, u"中概股"_s, 96);
    m_wellKnownBtn = addMenuButton(frame.topView, u"知名美股"_s, 184);
    // Each lambda reads the button member when clicked and passes it as the sender.
    connect(m_allMeiGuBtn, &QVButton::clicked, this, [this] { allMeiGuBtnClicked(m_allMeiGuBtn); });
    connect(m_zhongGaiGuBtn, &QVButton::clicked, this, [this] { zhongGaiGuBtnClicked(m_zhongGaiGuBtn); });
    connect(m_wellKnownBtn, &QVButton::clicked, this, [this] { wellKnownBtnClicked(m_wellKnownBtn); });
    return frame;
}

void MeiGuContainerController::viewDidLoad()
{
    MarketContainerController::viewDidLoad();
    // The menu items must be set before styleMenuButtons, which styles only the items already in
    // the list.
    initObjectsAndToolBar();
    styleMenuButtons();
    initTabBarViewController();
    rightColumn().setViewForRightView();
    rightColumn().setRightTopView();
    rightColumn().setRightBottomView();
    // The first button starts selected to match tab 0, shown by initTabBarViewController.
    m_allMeiGuBtn->setIsSelected(true);
    applyCurrentTheme();
}

QVButton* MeiGuContainerController::allMeiGuBtn()
{
    // view() loads the view so the button exists before it is returned.
    view();
    return m_allMeiGuBtn;
}

QVButton* MeiGuContainerController::zhongGaiGuBtn()
{
    view();
    return m_zhongGaiGuBtn;
}

QVButton* MeiGuContainerController::wellKnownBtn()
{
    view();
    return m_wellKnownBtn;
}

void MeiGuContainerController::initObjectsAndToolBar()
{
    initObjects();
    QVBaseView* bar = topView();
    bar->setTopBorder(true);
    bar->setBorderColor(QColor(226, 233, 239));
    // The menu bar is handed to the column as a view to widen along with it.
    rightColumn().setAlsoWidenedViews({bar});
    // The items are set only once; a later call keeps the existing list.
    if (toolBarItems().isEmpty())
        setToolBarItems({m_allMeiGuBtn, m_zhongGaiGuBtn, m_wellKnownBtn});
}

void MeiGuContainerController::listCreated(HuShenBaseTableViewController* list)
{
    // Only MeiGuBaseTableViewController lists get the block; any other list is left alone.
    if (auto* meiGu = qobject_cast<MeiGuBaseTableViewController*>(list))
        meiGu->setSeletedRowDidChangedBlock(m_selectionBlock);
}

void MeiGuContainerController::initTabBarViewController()
{
    // The tab controller is made once; later calls just show tab 0 again.
    if (!m_meiGuTabbarController)
        m_meiGuTabbarController = makeListTabs(listClasses());
    showListTab(m_meiGuTabbarController, 0);
}

void MeiGuContainerController::setSelectedItem(QWidget* item)
{
    // Only a QVButton moves the selection; any other sender leaves the buttons as they are.
    if (qobject_cast<QVButton*>(item))
        MarketContainerController::setSelectedItem(item);
}

// The tab is shown whatever the sender is.
void MeiGuContainerController::buttonPressed(QWidget* sender, quint64 tab)
{
    // view() loads the view, so the tab controller exists before the tab is shown.
    view();
    setSelectedItem(sender);
    showListTab(m_meiGuTabbarController, tab);
}

void MeiGuContainerController::allMeiGuBtnClicked(QWidget* sender)
{
    buttonPressed(sender, 0);
}

void MeiGuContainerController::zhongGaiGuBtnClicked(QWidget* sender)
{
    buttonPressed(sender, 1);
}

void MeiGuContainerController::wellKnownBtnClicked(QWidget* sender)
{
    buttonPressed(sender, 2);
}

void MeiGuContainerController::refreshRightCustomView(const QVariantList& record)
{
    rightColumn().refreshRightView(record);
}

void MeiGuContainerController::resetThemeToWhite()
{
    // The container's own views and then its sub views are switched.
    resetViewsThemeToWhite();
    resetFKThemeToWhite();
}

void MeiGuContainerController::resetThemeToBlack()
{
    resetViewsThemeToBlack();
    resetFKThemeToBlack();
}

void MeiGuContainerController::resetFKThemeToWhite()
{
    resetSubViewsThemeToWhite();
}

void MeiGuContainerController::resetFKThemeToBlack()
{
    resetSubViewsThemeToBlack();
}

void MeiGuContainerController::leaveScreen()
{
    // Leaving the screen only calls the column's deleteOrderForRightView.
    deleteOrder();
}

void MeiGuContainerController::deleteOrder()
{
    rightColumn().deleteOrderForRightView();
}
