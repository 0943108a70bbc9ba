/*
 * Builds the container page for thirteen quote lists. The lists are switched by two split buttons
 * with drop-down menus and two plain buttons, all placed in the top view by layoutResource. The
 * static lists() table drives the rest: label lookups, menu actions, the right column's own table
 * keys and the tab bar built on first use all read it. A menu action, a click on a split button's
 * text part or a table-id notification each reach showTab, after setSelectedItem has restyled the
 * split buttons. Every list gets one shared block that forwards its selected record to the right
 * chart column.
 */
#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVMenuButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVTwoButton.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"
#include "Platform/BundleImage.h"
#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/LeadingNumbers.h"
#include "Platform/InjectedOrShared.h"

#include <QAction>
#include <QIcon>

using namespace Qt::StringLiterals;

namespace {

// Put on a split button's left part when its title is empty, so textPartClicked always has a title
// to look up.
const QString StockDefaultTitle = QStringLiteral("沪深A股");
const QString FundDefaultTitle = QStringLiteral("沪深封闭基金");
// Must equal the tab fields of the 创业板 and 中小板 entries in lists(); buttonOf and the plain buttons'
// handlers route those two lists by these values rather than by a split button.
constexpr quint64 ChuangYeBanTab = 3;
constexpr quint64 ZhongXiaoBanTab = 4;
constexpr double SplitCornerRadius = 3.0;

// The right column gets a fixed arrangement, its two instance ids and every table key from
// lists(), so it treats all thirteen tables as its own.
RightChartColumn::Setup columnSetup()
{
    RightChartColumn::Setup setup;
    setup.arrangement = RightChartColumn::Arrangement::IntradayAndKLine;
    setup.upperInstanceId = QuoteInstanceIds::HuShenAIntraday;
    setup.lowerInstanceId = QuoteInstanceIds::HuShenAKLine;
    setup.ownTableKeys = HuShenAStockContainerController::ownTableKeys();
    return setup;
}

// Returns the first entry in tab order that passes the test, or null when none does; the pointer
// points into the static table and never dangles.
const HuShenAStockContainerController::ListEntry* entryWhere(const std::function<bool(const HuShenAStockContainerController::ListEntry&)>& test)
{
    for (const HuShenAStockContainerController::ListEntry& entry : HuShenAStockContainerController::lists())
        if (test(entry))
            return &entry;
    return nullptr;
}

const HuShenAStockContainerController::ListEntry* entryLabelled(const QString& label)
{
    return entryWhere([&label](const auto& entry) { return entry.label == label; });
}

} // namespace

// Each entry sits at the position equal to its tab, which listAt, jumpToList and
// huShenTabbarController index by; labels are unique, so entryLabelled finds at most one.
const QList<HuShenAStockContainerController::ListEntry>& HuShenAStockContainerController::lists()
{
    static const QList<ListEntry> entries{
        {0, u"HuShenAGuTableViewController"_s, u"沪深A股"_s, 321, u"HuShenAGuStock"_s},
        {1, u"HuShiAGuTableViewController"_s, u"沪市A股"_s, 322, u"HuShiAGuStock"_s},
        {2, u"ShenShiAGuTableViewController"_s, u"深市A股"_s, 323, u"ShenShiAGuStock"_s},
        {3, u"ChuangYeBanTableViewController"_s, u"创业板"_s, 325, u"ChuangYeBanStock"_s},
        {4, u"ZhongXiaoBanTableViewController"_s, u"中小板"_s, 324, u"ZhongXiaoBanStock"_s},
        {5, u"FengXianJingShiGuTableViewController"_s, u"风险警示股"_s, 326, u"FengXianJingShiGuStock"_s},
        {6, u"HuShenClosedEndFundTableViewController"_s, u"沪深封闭基金"_s, 361, u"HuShenClosedEndFund"_s},
        {7, u"ShangHaiClosedEndFundTableViewController"_s, u"上海封闭基金"_s, 362, u"ShangHaiClosedEndFund"_s},
        {8, u"ShenZhenClosedEndFundTableViewController"_s, u"深圳封闭基金"_s, 363, u"ShenZhenClosedEndFund"_s},
        {9, u"StructuredFundTableViewController"_s, u"分级基金"_s, 367, u"StructuredFund"_s},
        {10, u"ETFTableViewController"_s, u"ETF基金"_s, 364, u"ETFFund"_s},
        {11, u"LOFTableViewController"_s, u"LOF基金"_s, 365, u"LOFFund"_s},
        {12, u"T0TableViewController"_s, u"T+0基金"_s, 366, u"T+0Fund"_s},
    };
    return entries;
}

QStringList HuShenAStockContainerController::ownTableKeys()
{
    QStringList keys;
    for (const ListEntry& entry : lists())
        keys.append(entry.tableKey);
    return keys;
}

// Every label here must also be a label in lists(): menuOf and textPartClicked dereference the
// lookup result directly, and splitButtonOf uses this list to tell stock entries from fund
// entries.
const QStringList& HuShenAStockContainerController::stockMenuLabels()
{
    static const QStringList labels{u"沪深A股"_s, u"沪市A股"_s, u"深市A股"_s, u"风险警示股"_s};
    return labels;
}

const QStringList& HuShenAStockContainerController::fundMenuLabels()
{
    static const QStringList labels{u"沪深封闭基金"_s, u"上海封闭基金"_s, u"深圳封闭基金"_s, u"ETF基金"_s,
                                    u"LOF基金"_s,      u"分级基金"_s,     u"T+0基金"_s};
    return labels;
}

HuShenAStockContainerController::HuShenAStockContainerController(QObject* parent, NotificationCenter* center,
                                                                 ContainerPartsFactory* parts,
                                                                 const CustomInfo* customInfo)
    : MarketContainerController(columnSetup(), parent, center, parts)
    , m_customInfo(customInfo)
{
    // Captures only a QPointer, so a copy kept by a list after this container is destroyed does
    // nothing instead of calling a freed object.
    m_refreshRightViewBlock = [self = QPointer(this)](const QVariantList& record) {
        if (self)
            self->refreshRightView(record);
    };
}

HuShenAStockContainerController::~HuShenAStockContainerController() = default;

MarketContainerController::Frame HuShenAStockContainerController::layoutResource()
{
    // Buttons start 3 points below the bar's top and are MenuBarHeight - 6 high, leaving 3 points
    // below; left to right they span 8 to 120, 128 to 200, 208 to 280 and 288 to 418, with 8-point
    // gaps.
    const Frame frame = frameLayout();
    const auto place = [](QWidget* button, double x, double width) {
        FrameConversion::place(button, QRectF(x, 3, width, MenuBarHeight - 6));
    };
    m_stockTwoBtn = new QVTwoButton(frame.topView);
    place(m_stockTwoBtn, 8, 112);
    m_zhongXiaoBanBtn = new QVButton(frame.topView);
    m_zhongXiaoBanBtn->setText(u"中小板"_s);
    place(m_zhongXiaoBanBtn, 128, 72);
    m_chuangYeBanBtn = new QVButton(frame.topView);
    m_chuangYeBanBtn->setText(u"创业板"_s);
    place(m_chuangYeBanBtn, 208, 72);
    m_fundTwoBtn = new QVTwoButton(frame.topView);
    place(m_fundTwoBtn, 288, 130);
    // Only the plain buttons are connected here; the split buttons' left parts are connected in
    // setErJiMenuState, after styleSplitButton has called initLeftButton.
    connect(m_zhongXiaoBanBtn, &QVButton::clicked, this, &HuShenAStockContainerController::zhongXiaoBanBtnClicked);
    connect(m_chuangYeBanBtn, &QVButton::clicked, this, &HuShenAStockContainerController::chuangYeBanBtnClicked);
    return frame;
}

void HuShenAStockContainerController::viewDidLoad()
{
    // The jump comes last so its setSelectedItem overrides the border that styleSplitButton turned
    // on for both split buttons, leaving only the stock button bordered and tab 0 shown.
    MarketContainerController::viewDidLoad();
    initObjects();
    initViewForTable();
    initToolBarItems();
    setErJiMenuState();
    rightColumn().setViewForRightView();
    rightColumn().setRightTopView();
    rightColumn().setRightBottomView();
    addNotificationsForSelf();
    applyCurrentTheme();
    jumpToHuShenAGu();
}

QVTwoButton* HuShenAStockContainerController::stockTwoBtn()
{
    // view() comes before the read because the field stays null until layoutResource builds the
    // buttons.
    view();
    return m_stockTwoBtn;
}

QVButton* HuShenAStockContainerController::zhongXiaoBanBtn()
{
    view();
    return m_zhongXiaoBanBtn;
}

QVButton* HuShenAStockContainerController::chuangYeBanBtn()
{
    view();
    return m_chuangYeBanBtn;
}

QVTwoButton* HuShenAStockContainerController::fundTwoBtn()
{
    view();
    return m_fundTwoBtn;
}

void HuShenAStockContainerController::initViewForTable()
{
    setCurrentTableVC(listAt(0));
}

HuShenBaseTableViewController* HuShenAStockContainerController::listAt(quint64 tab)
{
    // An out-of-range tab gives null; for example tab 13 returns nullptr, while tab 6 asks
    // listNamed for HuShenClosedEndFundTableViewController.
    return tab < quint64(lists().size()) ? listNamed(lists().at(qsizetype(tab)).className) : nullptr;
}

void HuShenAStockContainerController::listCreated(HuShenBaseTableViewController* list)
{
    list->setRefreshRightViewBlock(m_refreshRightViewBlock);
}

QVTabbarController* HuShenAStockContainerController::huShenTabbarController()
{
    // Built once; because each entry's tab is its own position, listAt never returns null here and
    // the tab bar's indexes equal the tabs.
    if (!m_huShenTabbarController) {
        QList<HuShenBaseTableViewController*> made;
        for (const ListEntry& entry : lists())
            made.append(listAt(entry.tab));
        m_huShenTabbarController = makeListTabs(made);
    }
    return m_huShenTabbarController;
}

void HuShenAStockContainerController::initToolBarItems()
{
    setToolBarItems({m_stockTwoBtn, m_zhongXiaoBanBtn, m_chuangYeBanBtn, m_fundTwoBtn});
}

void HuShenAStockContainerController::setErJiMenuState()
{
    styleMenuButtons();
    styleSplitButton(m_stockTwoBtn, StockDefaultTitle, getHuShenStockMenus());
    styleSplitButton(m_fundTwoBtn, FundDefaultTitle, getHuShenFundMenus());
    connect(m_stockTwoBtn->leftButton(), &QVButton::clicked, this, &HuShenAStockContainerController::stockTwoBtnClicked);
    connect(m_fundTwoBtn->leftButton(), &QVButton::clicked, this, &HuShenAStockContainerController::fundTwoBtnClicked);
}

void HuShenAStockContainerController::styleSplitButton(QVTwoButton* button, const QString& title,
                                                       const QList<QAction*>& menu)
{
    button->setCornerRadius(SplitCornerRadius);
    button->setAllBorder(true);
    button->setBorderWidth(2.0);
    button->setBorderColor(QColor(Qt::gray));
    button->setBackgroundColorSelected(QColor(121, 122, 123));
    button->initLeftButton();
    button->initRightButton();
    button->setTitleOnLeft(title);
    // Actions are wrapped as QVariant values because setMenus takes a QVariantList.
    QVariantList menus;
    for (QAction* action : menu)
        menus.append(QVariant::fromValue(action));
    button->rightButton()->setMenus(menus);
}

QList<QAction*> HuShenAStockContainerController::getHuShenStockMenus()
{
    return menuOf(stockMenuLabels());
}

QList<QAction*> HuShenAStockContainerController::getHuShenFundMenus()
{
    const CustomInfo& custom = injectedOrShared(m_customInfo, &CustomInfo::sharedInstance);
    // The short menu applies only in a customised build where HIDESTRUCTRUEDFUND reads true, with
    // true passed for an absent key; mid(0, 5) keeps labels up to LOF基金 and drops 分级基金 and T+0基金.
    const bool shortMenu =
        custom.isQSCustomizedVersion() && custom.getBooleanValueOfKey(u"HIDESTRUCTRUEDFUND"_s, true);
    return menuOf(shortMenu ? fundMenuLabels().mid(0, 5) : fundMenuLabels());
}

// Each entry's action is its list's jump operation.
QList<QAction*> HuShenAStockContainerController::menuOf(const QStringList& labels)
{
    QList<QAction*> actions;
    for (const QString& label : labels) {
        // Each call makes new actions parented to this controller, so they are freed with it; the
        // tab is captured by value, so ETF基金 always jumps to tab 10.
        auto* action = new QAction(label, this);
        const quint64 tab = entryLabelled(label)->tab;
        connect(action, &QAction::triggered, this, [this, tab] { jumpToList(tab); });
        actions.append(action);
    }
    return actions;
}

void HuShenAStockContainerController::setSelectedItem(QWidget* item)
{
    MarketContainerController::setSelectedItem(item);
    // After the base class records the selection, only the split buttons are restyled: the
    // selected one gets a border, the selected state and the white pull-down icon. The other one
    // loses them, and so do both when a plain button is selected.
    for (QVTwoButton* split : {m_stockTwoBtn.data(), m_fundTwoBtn.data()}) {
        if (!split)
            continue;
        const bool selected = split == item;
        split->setAllBorder(selected);
        split->setIsSelected(selected);
        split->setImageOnRight(QIcon(BundleImage::named(selected ? u"pulldownpure_white"_s : u"pulldownpure"_s)));
    }
}

QVTwoButton* HuShenAStockContainerController::splitButtonOf(const ListEntry& entry)
{
    // Any label outside the stock menu maps to the fund button, so tabs 3 and 4 must be caught
    // earlier, as buttonOf does.
    return stockMenuLabels().contains(entry.label) ? m_stockTwoBtn : m_fundTwoBtn;
}

QWidget* HuShenAStockContainerController::buttonOf(const ListEntry& entry)
{
    if (entry.tab == ZhongXiaoBanTab)
        return m_zhongXiaoBanBtn;
    if (entry.tab == ChuangYeBanTab)
        return m_chuangYeBanBtn;
    return splitButtonOf(entry);
}

void HuShenAStockContainerController::showTab(quint64 tab)
{
    showListTab(huShenTabbarController(), tab);
}

void HuShenAStockContainerController::jumpToList(quint64 tab)
{
    // tab must index lists(). The split button is selected before the tab shows, and its title is
    // set last to the list's label, which textPartClicked reads back to reopen the same list.
    const ListEntry& entry = lists().at(qsizetype(tab));
    QVTwoButton* split = splitButtonOf(entry);
    setSelectedItem(split);
    showTab(tab);
    split->setTitleOnLeft(entry.label);
}

// Fixed tabs into lists(): 0 to 2 and 5 are stock lists and 6 to 12 are funds; tabs 3 and 4 have
// no jump operation and are reached through their plain buttons.
void HuShenAStockContainerController::jumpToHuShenAGu() { jumpToList(0); }
void HuShenAStockContainerController::jumpToHuShiAGu() { jumpToList(1); }
void HuShenAStockContainerController::jumpToShenShiAGu() { jumpToList(2); }
void HuShenAStockContainerController::jumpToFengXianJingShiGu() { jumpToList(5); }
void HuShenAStockContainerController::jumpToHuShenClosedEndFund() { jumpToList(6); }
void HuShenAStockContainerController::jumpToShangHaiClosedEndFund() { jumpToList(7); }
void HuShenAStockContainerController::jumpToShenZhenClosedEndFund() { jumpToList(8); }
void HuShenAStockContainerController::jumpToStructuredFund() { jumpToList(9); }
void HuShenAStockContainerController::jumpToETF() { jumpToList(10); }
void HuShenAStockContainerController::jumpToLOF() { jumpToList(11); }
void HuShenAStockContainerController::jumpToT0Fund() { jumpToList(12); }

void HuShenAStockContainerController::zhongXiaoBanBtnClicked()
{
    // Selecting a plain button unstyles both split buttons but keeps their titles, so each still
    // holds its last list.
    setSelectedItem(m_zhongXiaoBanBtn);
    showTab(ZhongXiaoBanTab);
}

void HuShenAStockContainerController::chuangYeBanBtnClicked()
{
    setSelectedItem(m_chuangYeBanBtn);
    showTab(ChuangYeBanTab);
}

void HuShenAStockContainerController::stockTwoBtnClicked()
{
    textPartClicked(m_stockTwoBtn, StockDefaultTitle, stockMenuLabels());
}

void HuShenAStockContainerController::fundTwoBtnClicked()
{
    textPartClicked(m_fundTwoBtn, FundDefaultTitle, fundMenuLabels());
}

// The list last chosen from the button's menu shows again.
void HuShenAStockContainerController::textPartClicked(QVTwoButton* button, const QString& defaultTitle,
                                                      const QStringList& menuLabels)
{
    setSelectedItem(button);
    // Example: with the fund button titled ETF基金 this jumps to tab 10; a title that is not among
    // this button's menu labels only selects the button.
    if (button->titleOnLeft().isEmpty())
        button->setTitleOnLeft(defaultTitle);
    const QString title = button->titleOnLeft();
    if (menuLabels.contains(title))
        jumpToList(entryLabelled(title)->tab);
}

void HuShenAStockContainerController::changeTableWithTableName(const QString& label)
{
    // An unknown label returns before anything changes; unlike jumpToList, this never retitles a
    // split button.
    const ListEntry* entry = entryLabelled(label);
    if (!entry)
        return;
    setSelectedItem(buttonOf(*entry));
    showTab(entry->tab);
}

void HuShenAStockContainerController::switchHuShenAGuSubTable(const QVariant& object)
{
    // Example: the text "323" gives table id 323, the 深市A股 entry at tab 2, so the stock button is
    // selected, tab 2 shows and the title becomes 深市A股; "325" reaches tab 3 through its plain
    // button and leaves both titles. An id with no entry does nothing.
    const qint64 tableID = leadingInteger(object.toString());
    const ListEntry* entry = entryWhere([tableID](const auto& each) { return each.tableID == tableID; });
    if (!entry)
        return;
    changeTableWithTableName(entry->label);
    if (entry->tab != ZhongXiaoBanTab && entry->tab != ChuangYeBanTab)
        splitButtonOf(*entry)->setTitleOnLeft(entry->label);
}

void HuShenAStockContainerController::refreshRightView(const QVariantList& record)
{
    rightColumn().refreshRightView(record);
}

void HuShenAStockContainerController::addNotificationsForSelf()
{
    // Registered from viewDidLoad; the note's object is passed unchanged to
    // switchHuShenAGuSubTable.
    notificationCenter().addObserver(this, AppNotification::SwitchHuSheAGuSubTableNotification,
                                     [this](const Notification& note) { switchHuShenAGuSubTable(note.object); });
}

void HuShenAStockContainerController::leaveScreen()
{
    deleteOrderHuShenVC();
}

void HuShenAStockContainerController::deleteOrderHuShenVC()
{
    rightColumn().deleteOrderForRightView();
}
