/*
 * Builds the index container's menu bar of three buttons and a list area with no tab controller. A
 * list is made on its first use and stays in the area; showing one hides the others in place. List
 * selections come in as a notification and go on to the right chart column. Leaving the screen
 * cancels the column's orders.
 */
#include "GUI_Layer/ViewController/GuZhiContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/InWindowHiding.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Platform/InjectedOrShared.h"

using namespace Qt::StringLiterals;

namespace {

// These values are also indexes into lists(), so the order of the enum and of the entries must
// stay the same.
enum BarPosition { ZhongYaoZhiShu = 0, HuShenZhiShu = 1, GuZhiQiHuo = 2 };

RightChartColumn::Setup columnSetup()
{
    RightChartColumn::Setup setup;
    setup.arrangement = RightChartColumn::Arrangement::IntradayAndKLine;
    setup.upperInstanceId = QuoteInstanceIds::GuZhiIntraday;
    setup.lowerInstanceId = QuoteInstanceIds::GuZhiKLine;
    setup.ownTableKeys = GuZhiContainerController::ownTableKeys();
    return setup;
}

} // namespace

// Each entry pairs the class name used to make the list with its table id and its table key. The
// keys also fill the column's ownTableKeys.
const QList<GuZhiContainerController::ListEntry>& GuZhiContainerController::lists()
{
    static const QList<ListEntry> entries{
        {u"ZhongYaoZhiShuTableViewController"_s, 312, u"ZhongYaoZhiShuStock"_s},
        {u"HuShenZhiShuTableViewController"_s, 311, u"HuShenZhiShuStock"_s},
        {u"GuZhiQiHuoTableViewController"_s, 313, u"GuZhiQiHuoStock"_s},
    };
    return entries;
}

QStringList GuZhiContainerController::ownTableKeys()
{
    QStringList keys;
    for (const ListEntry& entry : lists())
        keys.append(entry.tableKey);
    return keys;
}

GuZhiContainerController::GuZhiContainerController(QObject* parent, NotificationCenter* center,
                                                   ContainerPartsFactory* parts, const CustomInfo* customInfo)
    : MarketContainerController(columnSetup(), parent, center, parts)
    , m_customInfo(customInfo)
{
}

GuZhiContainerController::~GuZhiContainerController() = default;

MarketContainerController::Frame GuZhiContainerController::layoutResource()
{
    const Frame frame = frameLayout();
    m_zhongYaoZhiShuBtn = addMenuButton(frame.topView, u"重要指数"_s, 8);
    m_huShenZhiShuBtn = addMenuButton(frame.topView, u"沪深指数"_s, 96);
    m_guZhiQiHuoBtn = addMenuButton(frame.topView, u"股指期货"_s, 184);
    connect(m_zhongYaoZhiShuBtn, &QVButton::clicked, this, &GuZhiContainerController::zhongYaoZhiShuBtnClicked);
    connect(m_huShenZhiShuBtn, &QVButton::clicked, this, &GuZhiContainerController::huShenZhiShuBtnClicked);
    connect(m_guZhiQiHuoBtn, &QVButton::clicked, this, &GuZhiContainerController::guZhiQiHuoBtnClicked);
    return frame;
}

void GuZhiContainerController::viewDidLoad()
{
    // The base load runs first. The lists, bar and column views are then built before the observer
    // is added and the theme is applied. The last step presses the first button, so the
    // important-indices list is on show.
    MarketContainerController::viewDidLoad();
    initObjects();
    styleMenuBar();
    initViewForTable();
    initToolBarItems();
    styleMenuButtons();
    rightColumn().setViewForRightView();
    rightColumn().setRightTopView();
    rightColumn().setRightBottomView();
    addNotificationsForSelf();
    applyCurrentTheme();
    zhongYaoZhiShuBtnClicked();
}

QVButton* GuZhiContainerController::zhongYaoZhiShuBtn()
{
    // Asking for the view loads it, so the button exists by the time it is returned.
    view();
    return m_zhongYaoZhiShuBtn;
}

QVButton* GuZhiContainerController::huShenZhiShuBtn()
{
    view();
    return m_huShenZhiShuBtn;
}

QVButton* GuZhiContainerController::guZhiQiHuoBtn()
{
    view();
    return m_guZhiQiHuoBtn;
}

void GuZhiContainerController::styleMenuBar()
{
    QVBaseView* bar = topView();
    bar->setBackgroundColor(QColor(226, 233, 239));
    bar->setTopBorder(true);
    bar->setBorderColor(QColor(229, 229, 229));
}

// The futures list is made even when its button is hidden.
void GuZhiContainerController::initViewForTable()
{
    // Makes the futures list before any button is pressed, whatever HIDEGZQH says.
    setCurrentTableVC(listInArea(GuZhiQiHuo));
}

void GuZhiContainerController::initToolBarItems()
{
    // Uses the injected customisation when there is one, otherwise the shared instance.
    const CustomInfo& custom = injectedOrShared(m_customInfo, &CustomInfo::sharedInstance);
    if (custom.getBooleanValueOfKey(u"HIDEGZQH"_s, false)) {
        m_guZhiQiHuoBtn->setHidden(true);
        setToolBarItems({m_zhongYaoZhiShuBtn, m_huShenZhiShuBtn});
        return;
    }
    setToolBarItems({m_zhongYaoZhiShuBtn, m_huShenZhiShuBtn, m_guZhiQiHuoBtn});
}

void GuZhiContainerController::setSelectedItem(QWidget* item)
{
    // Any item that is not a QVButton leaves the current selection as it is.
    if (qobject_cast<QVButton*>(item))
        MarketContainerController::setSelectedItem(item);
}

HuShenBaseTableViewController* GuZhiContainerController::madeList(int position) const
{
    // A position outside 0..2 gives null rather than reading past the list.
    return position >= 0 && position < lists().size() ? madeListNamed(lists().at(position).className) : nullptr;
}

HuShenBaseTableViewController* GuZhiContainerController::listInArea(int position)
{
    // A list that was already made is returned as it is, so it is never sized into the area a
    // second time.
    if (HuShenBaseTableViewController* made = madeList(position))
        return made;
    HuShenBaseTableViewController* list = listNamed(lists().at(position).className);
    // The new list's view is made to fill the list area.
    if (list)
        AutoresizingMask::fill(list->view(), viewForTable());
    return list;
}

void GuZhiContainerController::buttonPressed(QVButton* button, int position)
{
    setSelectedItem(button);
    showSelectedTableVC(listInArea(position));
}

void GuZhiContainerController::zhongYaoZhiShuBtnClicked()
{
    buttonPressed(m_zhongYaoZhiShuBtn, ZhongYaoZhiShu);
}

void GuZhiContainerController::huShenZhiShuBtnClicked()
{
    buttonPressed(m_huShenZhiShuBtn, HuShenZhiShu);
}

void GuZhiContainerController::guZhiQiHuoBtnClicked()
{
    buttonPressed(m_guZhiQiHuoBtn, GuZhiQiHuo);
}

// The other lists stay in the window behind the one on show.
void GuZhiContainerController::showSelectedTableVC(HuShenBaseTableViewController* list)
{
    if (!list)
        return;
    setCurrentTableVC(list);
    QWidget* shown = list->view();
    // Only direct children of the list area are hidden or shown, and the shown list's view is the
    // only one left visible.
    for (QWidget* each : viewForTable()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        InWindowHiding::setHidden(each, each != shown);
}

void GuZhiContainerController::theSelectRowDidChangedInGuZhi(const QVariant& object)
{
    // An object that is not a list, such as a map or a null value, does not refresh the column.
    if (object.typeId() == QMetaType::QVariantList)
        refreshRightView(object.toList());
}

void GuZhiContainerController::refreshRightView(const QVariantList& record)
{
    rightColumn().refreshRightView(record);
}

void GuZhiContainerController::addNotificationsForSelf()
{
    // The lambda captures this, so the observer is only sound while the container lives.
    notificationCenter().addObserver(this, AppNotification::theSelectRowDidChangedNotification,
                                     [this](const Notification& note) { theSelectRowDidChangedInGuZhi(note.object); });
}

void GuZhiContainerController::leaveScreen()
{
    deleteOrderGuZhiVC();
}

void GuZhiContainerController::deleteOrderGuZhiVC()
{
    rightColumn().deleteOrderForRightView();
}
