#include "GUI_Layer/ViewController/BanKuaiReDianContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/ViewController/DaPanFengXiangViewController.h"
#include "GUI_Layer/ViewController/GaiNianBanKuaiViewController.h"
#include "GUI_Layer/ViewController/HangYeBanKuaiViewController.h"
#include "GUI_Layer/ViewController/QuanBuBanKuaiViewController.h"
#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Platform/InjectedOrShared.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int RecordEntries = 4;
const QString SectorKey = u"QuanBuHangYeStock"_s;
const QString MemberKey = u"HangYeGeGuStock"_s;

RightChartColumn::Setup sectorColumnSetup()
{
    RightChartColumn::Setup setup;
    setup.arrangement = RightChartColumn::Arrangement::SectorAndMember;
    setup.upperInstanceId = QuoteInstanceIds::SectorIntraday;
    setup.lowerInstanceId = QuoteInstanceIds::SectorMemberIntraday;
    return setup;
}

} // namespace

BanKuaiReDianContainerController::BanKuaiReDianContainerController(QObject* parent, NotificationCenter* center,
                                                                   ContainerPartsFactory* parts,
                                                                   const CustomInfo* customInfo)
    : MarketContainerController(sectorColumnSetup(), parent, center, parts)
    , m_customInfo(customInfo)
{
}

BanKuaiReDianContainerController::~BanKuaiReDianContainerController() = default;

MarketContainerController::Frame BanKuaiReDianContainerController::layoutResource()
{
    const Frame frame = frameLayout();
    const QStringList captions{u"全部板块"_s, u"概念板块"_s, u"行业板块"_s, u"大盘风向"_s};
    const QList<void (BanKuaiReDianContainerController::*)()> actions{
        &BanKuaiReDianContainerController::quanBuBanKuaiBtnClicked,
        &BanKuaiReDianContainerController::gaiNianBanKuaiBtnClicked,
        &BanKuaiReDianContainerController::hangYeBanKuaiBtnClicked,
        &BanKuaiReDianContainerController::daPanFengXiangBtnClicked};
    constexpr double ButtonWidth = 80;
    m_buttons.clear();
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* button = new QVButton(frame.topView);
        button->setText(captions.at(i));
        FrameConversion::place(button, QRectF(8 + double(i) * (ButtonWidth + 8), 3, ButtonWidth, MenuBarHeight - 6));
        connect(button, &QVButton::clicked, this, actions.at(i));
        m_buttons.append(button);
    }
    return frame;
}

void BanKuaiReDianContainerController::viewDidLoad()
{
    MarketContainerController::viewDidLoad();
    initObjects();
    topView()->setTopBorder(true);
    topView()->setBorderColor(QColor(226, 233, 239));
    initToolBarItems();
    styleMenuButtons();
    initTabBarViewController();
    rightColumn().setViewForRightView();
    rightColumn().setRightTopView();
    rightColumn().setRightBottomView();
    addNotificationsForSelf();
    applyCurrentTheme();
}

QVButton* BanKuaiReDianContainerController::quanBuBanKuaiBtn()
{
    view();
    return m_buttons.value(0);
}

QVButton* BanKuaiReDianContainerController::gaiNianBanKuaiBtn()
{
    view();
    return m_buttons.value(1);
}

QVButton* BanKuaiReDianContainerController::hangYeBanKuaiBtn()
{
    view();
    return m_buttons.value(2);
}

QVButton* BanKuaiReDianContainerController::daPanFengXiangBtn()
{
    view();
    return m_buttons.value(3);
}

// A customised build may leave the all-sectors button alone; a build that is not customised
// always shows all four.
void BanKuaiReDianContainerController::initToolBarItems()
{
    if (!toolBarItems().isEmpty())
        return;
    const CustomInfo& custom = injectedOrShared(m_customInfo, &CustomInfo::sharedInstance);
    const bool onlyAllSectors =
        custom.isQSCustomizedVersion() && custom.getBooleanValueOfKey(u"HIDEOTHERBLOCKFROMHOTBLOCK"_s, true);
    QList<QWidget*> items;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (onlyAllSectors && i > 0)
            m_buttons.at(i)->setHidden(true);
        else
            items.append(m_buttons.at(i));
    }
    setToolBarItems(items);
}

void BanKuaiReDianContainerController::initTabBarViewController()
{
    if (m_sectorViews.isEmpty()) {
        m_sectorViews = {new QuanBuBanKuaiViewController(parts(), this, &notificationCenter()),
                         new GaiNianBanKuaiViewController(parts(), this, &notificationCenter()),
                         new HangYeBanKuaiViewController(parts(), this, &notificationCenter()),
                         new DaPanFengXiangViewController(parts(), this, &notificationCenter())};
    }
    if (!m_banKuaiTabbarController)
        m_banKuaiTabbarController = makeTabs(QList<ViewController*>(m_sectorViews.begin(), m_sectorViews.end()));
    showTab(0);
}

BanKuaiReDianViewController* BanKuaiReDianContainerController::sectorViewAt(quint64 tab) const
{
    return tab < quint64(m_sectorViews.size()) ? m_sectorViews.at(qsizetype(tab)) : nullptr;
}

BanKuaiReDianViewController* BanKuaiReDianContainerController::selectedSectorView() const
{
    return m_banKuaiTabbarController
             ? qobject_cast<BanKuaiReDianViewController*>(m_banKuaiTabbarController->selectedViewController())
             : nullptr;
}

void BanKuaiReDianContainerController::showTab(quint64 tab)
{
    setSelectedItem(m_buttons.value(qsizetype(tab)));
    m_banKuaiTabbarController->setSelectedIndex(tab);
}

void BanKuaiReDianContainerController::quanBuBanKuaiBtnClicked() { showTab(0); }
void BanKuaiReDianContainerController::gaiNianBanKuaiBtnClicked() { showTab(1); }
void BanKuaiReDianContainerController::hangYeBanKuaiBtnClicked() { showTab(2); }
void BanKuaiReDianContainerController::daPanFengXiangBtnClicked() { showTab(3); }

FKTitleViewController* BanKuaiReDianContainerController::indexTitleViewBKRDVC()
{
    return rightColumn().stockTitleView();
}

FenshiGraphView* BanKuaiReDianContainerController::qbhyFenShiView()
{
    return rightColumn().fenShiView();
}

FenshiGraphView* BanKuaiReDianContainerController::hyggFenShiView()
{
    return rightColumn().lowerFenShiView();
}

void BanKuaiReDianContainerController::addNotificationsForSelf()
{
    notificationCenter().addObserver(this, AppNotification::theSelectRowDidChangedNotification,
                                     [this](const Notification& note) { theSelectRowDidChangedInHuShen(note.object); });
    notificationCenter().addObserver(this, AppNotification::BanKuaiSwitchInQBHYTableNotification,
                                     [this](const Notification& note) { reloadHYGGFenShiView(note.object.toList()); });
}

void BanKuaiReDianContainerController::theSelectRowDidChangedInHuShen(const QVariant& object)
{
    if (object.typeId() == QMetaType::QVariantList)
        refreshFenShiView(object.toList());
}

void BanKuaiReDianContainerController::refreshFenShiView(const QVariantList& record)
{
    if (record.size() < RecordEntries)
        return;
    const QString key = record.at(2).toString();
    if (key == SectorKey) {
        if (FenshiGraphView* sector = qbhyFenShiView())
            RightChartColumn::pointFenShiView(*sector, record.at(0).toString(), record.at(1).toString());
        rightColumn().callTitleBlock(record.at(3).toList());
    } else if (key == MemberKey) {
        showMember(record);
    }
}

// The stock is the whole key: a member with the same code in another market switches too.
void BanKuaiReDianContainerController::reloadHYGGFenShiView(const QVariantList& record)
{
    FenshiGraphView* member = hyggFenShiView();
    if (record.size() < RecordEntries || record.at(2).toString() != MemberKey || !member)
        return;
    if (record.at(0).toString() == member->stockCode() && record.at(1).toString() == member->market())
        return;
    showMember(record);
}

void BanKuaiReDianContainerController::showMember(const QVariantList& record)
{
    if (FenshiGraphView* member = hyggFenShiView())
        RightChartColumn::pointFenShiView(*member, record.at(0).toString(), record.at(1).toString());
    if (FKTitleViewController* header = indexTitleViewBKRDVC())
        header->reloadTitleView(record.at(3).toList());
}

void BanKuaiReDianContainerController::refreshAllModules()
{
    if (BanKuaiReDianViewController* shown = selectedSectorView())
        shown->refreshAllModules();
    rightColumn().refreshFenShiKLineView();
}

void BanKuaiReDianContainerController::keyDownFromSuper(QKeyEvent* event)
{
    if (BanKuaiReDianViewController* shown = selectedSectorView())
        shown->keyDownFromSuper(event);
}
