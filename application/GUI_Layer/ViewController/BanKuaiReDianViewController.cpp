/*
 * Builds one sector tab as a view split into a sector area and a member area, each filled by a
 * list made through the parts factory. The sector list reports each chosen sector back here, and
 * requestForHangYeGeGuWithLinkCode turns it into member-list calls. loadView lays out the two
 * areas; viewDidLoad then makes the lists and fills the areas with their views. setSectorBlock
 * reaches the sector list with no check, so it needs viewDidLoad to have run first.
 */
#include "GUI_Layer/ViewController/BanKuaiReDianViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/ContainerPartsFactory.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeGeGuTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/QuanBuHangYeTableContoller.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

BanKuaiReDianViewController::BanKuaiReDianViewController(ContainerPartsFactory& parts, QObject* parent,
                                                         NotificationCenter* center)
    : QVBaseViewController(parent, center)
    , m_parts(parts)
{
}

BanKuaiReDianViewController::~BanKuaiReDianViewController() = default;

// The sectors across the top at a fixed height, the member stocks below taking a change of
// height; both take a change of width.
QWidget* BanKuaiReDianViewController::loadView()
{
    using namespace AutoresizingMask;
    auto* view = new QVBaseView;
    view->setObjectName(QString::fromLatin1(metaObject()->className()));
    view->resize(ViewWidth, ViewHeight);
    // With the sizes here, 570 − 260 = 310: the member area is 310 high from y 0, and the sector
    // area is 260 high from y 310.
    const double memberHeight = ViewHeight - SectorAreaHeight;
    m_quanBuHangYeView = new QVBaseView(view);
    FrameConversion::place(m_quanBuHangYeView, QRectF(0, memberHeight, ViewWidth, SectorAreaHeight));
    AutoresizingMask::set(m_quanBuHangYeView, FlexibleWidth | FlexibleBottomMargin);
    m_hangYeGeGuView = new QVBaseView(view);
    FrameConversion::place(m_hangYeGeGuView, QRectF(0, 0, ViewWidth, memberHeight));
    AutoresizingMask::set(m_hangYeGeGuView, FlexibleWidth | FlexibleHeight);
    return view;
}

QVBaseView* BanKuaiReDianViewController::quanBuHangYeView()
{
    // Calling view() first loads the view if needed, so the area pointer is set before it is
    // returned.
    view();
    return m_quanBuHangYeView;
}

QVBaseView* BanKuaiReDianViewController::hangYeGeGuView()
{
    view();
    return m_hangYeGeGuView;
}

void BanKuaiReDianViewController::viewDidLoad()
{
    QVBaseViewController::viewDidLoad();
    initAllView();
}

// Placing the lists loads their views, so both are set up before the subclass names the block.
void BanKuaiReDianViewController::initAllView()
{
    // Each list is made only while its pointer is null, so later calls reuse the lists and only
    // refill the areas.
    if (!m_quanBuHangYeTableVC) {
        m_quanBuHangYeTableVC = m_parts.createSectorList(this);
        // Only the sector list gets this controller as delegate, which is how chosen sectors reach
        // requestForHangYeGeGuWithLinkCode.
        m_quanBuHangYeTableVC->setDelegate(this);
    }
    if (!m_hangYeGeGuTableVC)
        m_hangYeGeGuTableVC = m_parts.createMemberList(this);
    AutoresizingMask::fill(m_quanBuHangYeTableVC->view(), m_quanBuHangYeView);
    AutoresizingMask::fill(m_hangYeGeGuTableVC->view(), m_hangYeGeGuView);
}

// No null check here: the sector list must already exist.
void BanKuaiReDianViewController::setSectorBlock(qint64 blockID, qint64 tableID)
{
    m_quanBuHangYeTableVC->setBlockID(blockID);
    m_quanBuHangYeTableVC->setTableID(tableID);
}

void BanKuaiReDianViewController::refreshAllModules()
{
    if (m_quanBuHangYeTableVC)
        m_quanBuHangYeTableVC->refreshAllModules();
    if (m_hangYeGeGuTableVC)
        m_hangYeGeGuTableVC->refreshAllModules();
}

// The member list has the keys while one of its rows is selected.
void BanKuaiReDianViewController::keyDownFromSuper(QKeyEvent* event)
{
    // A null event, or lists not yet made, drops the key.
    if (!event || !m_quanBuHangYeTableVC || !m_hangYeGeGuTableVC)
        return;
    if (m_hangYeGeGuTableVC->isFocus())
        m_hangYeGeGuTableVC->keyDownFromSuper(*event);
    else
        m_quanBuHangYeTableVC->keyDownFromSuper(*event);
}

void BanKuaiReDianViewController::requestForHangYeGeGuWithLinkCode(const QVariantMap& sector, bool isDPFX)
{
    if (!m_hangYeGeGuTableVC)
        return;
    // The name and the flag are set before the request call, so they are in place when the request
    // runs.
    m_hangYeGeGuTableVC->setBlockName(sector.value(u"name"_s).toString());
    m_hangYeGeGuTableVC->setIsDPFX(isDPFX);
    m_hangYeGeGuTableVC->requestForHangYeGeGuWithLinkCode(sector.value(u"linkCode"_s).toString());
}
