/*
 * Builds a stock family's container view from a Geometry. standard() lays the pane frames out on a
 * 1000 by 640 canvas, with the origin at the bottom left and y going up, and withoutBottomPane()
 * rewrites those frames without the two lowest panes. build() then creates each pane in its
 * parent, stores every pane and button in FamilyPageOutlets, and fills the top bar with the menu
 * items and two toggles. A pane's frame is always in its parent's coordinates, so the panes inside
 * the chart area and the right column start at their parent's origin.
 */
#include "FamilyPageContainerLayout.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVEventControlBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
namespace Mask = AutoresizingMask;

namespace {

constexpr double Width = 1000;
constexpr double Height = 640;
constexpr double RightColumnWidth = 260;
// The chart column is 1000 − 260 = 740 wide, and the right column starts at x = 740.
constexpr double CentreWidth = Width - RightColumnWidth;
constexpr double TopBarHeight = 27;
constexpr double MenuItemWidth = 60;
constexpr double ToggleWidth = 26;

// Creates the view, places it at its starting frame and sets how it follows its parent's size.
// This is the shared step for every pane built below.
template <typename View = QVBaseView>
View* pane(QWidget* parent, const QRectF& frame, unsigned mask)
{
    auto* view = new View(parent);
    FrameConversion::place(view, frame);
    Mask::set(view, mask);
    return view;
}

// Flat, and like the menu items it never takes the keyboard focus: a click on one leaves the keys
// to the main window, which hands the arrows, Space and Return to the chart.
QPushButton* flatButton(QWidget* bar)
{
    auto* button = new QPushButton(bar);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Lays the items out left to right: x is advanced by the width, so each call places its button
// right after the previous one. A tag of 0 sets no "tag" property at all, so reading that property
// yields 0.
QVButton* menuItem(QWidget* bar, const QString& title, double& x, double width, int tag = 0)
{
    auto* button = new QVButton(bar);
    button->setText(title);
    FrameConversion::place(button, QRectF(x, 0, width, bar->height()));
    if (tag)
        button->setProperty("tag", tag);
    x += width;
    return button;
}

QPushButton* toggle(QWidget* holder, double x)
{
    QPushButton* button = flatButton(holder);
    FrameConversion::place(button, QRectF(x, 0, ToggleWidth, holder->height()));
    return button;
}

// The bar always gets the intraday item, the four K-line items and the 18-wide arrow. ChartsOnly
// stops there, Charts adds the 72-wide profile item, and ChartsAndDiagnosis adds the diagnosis
// item after that.
void buildMenu(QVBaseView* bar, FamilyPageContainerLayout::Menu items, FamilyMenuOutlets& menu)
{
    double x = 0;
    menu.fenshiBtn = menuItem(bar, u"分时"_s, x, MenuItemWidth);
    // The tags (5, 19, 18, 11) are the cycles the controller reads back from the "tag" property to
    // choose a K-line request and to find a button by its cycle.
    menu.riKBtn = menuItem(bar, u"日K"_s, x, MenuItemWidth, 5);
    menu.sixtyMinute = menuItem(bar, u"60分钟"_s, x, MenuItemWidth, 19);
    menu.thirtyMinute = menuItem(bar, u"30分钟"_s, x, MenuItemWidth, 18);
    menu.cycleSelectBtn = menuItem(bar, u"周K"_s, x, MenuItemWidth, 11);
    menu.subMenuBtn = flatButton(bar);
    menu.subMenuBtn->setText(u"▾"_s);
    FrameConversion::place(menu.subMenuBtn, QRectF(x, 0, 18, bar->height()));
    x += 18;
    if (items == FamilyPageContainerLayout::Menu::ChartsOnly)
        return;
    menu.geguZiliaoBtn = menuItem(bar, u"个股资料"_s, x, 72);
    if (items == FamilyPageContainerLayout::Menu::ChartsAndDiagnosis)
        menu.zhenGuBtn = menuItem(bar, u"诊股"_s, x, MenuItemWidth);
}

} // namespace

FamilyPageContainerLayout::Geometry FamilyPageContainerLayout::standard()
{
    Geometry geometry;
    geometry.size = QSizeF(Width, Height);
    PageContainerPaneFrames& p = geometry.panes;
    p.bottomPane = QRectF(0, 0, CentreWidth, PageContainerPanes::BottomPaneHeight);
    p.switchBar = QRectF(0, p.bottomPane.bottom(), CentreWidth, PageContainerPanes::SwitchBarHeight);
    p.stateStrip = QRectF(0, p.switchBar.bottom(), CentreWidth, PageContainerPanes::StateStripHeight);
    // The top bar sits against the top edge: y = 640 − 27 = 613.
    p.topBar = QRectF(0, Height - TopBarHeight, CentreWidth, TopBarHeight);
    // The chart area fills everything from the top of the state strip up to the bottom of the top
    // bar.
    p.chartArea = QRectF(0, p.stateStrip.bottom(), CentreWidth, p.topBar.y() - p.stateStrip.bottom());
    // This frame is in the chart area's own coordinates: y = height − strip height puts the title
    // strip at the top of the chart area, and the chart slot fills the rest beneath it.
    p.titleStrip = QRectF(0, p.chartArea.height() - PageContainerPanes::TitleStripHeight, CentreWidth,
                          PageContainerPanes::TitleStripHeight);
    p.chartSlot = QRectF(0, 0, CentreWidth, p.titleStrip.y());
    p.rightColumn = QRectF(CentreWidth, 0, RightColumnWidth, Height);
    return geometry;
}

FamilyPageContainerLayout::Geometry FamilyPageContainerLayout::withoutBottomPane(Geometry geometry)
{
    PageContainerPaneFrames& p = geometry.panes;
    // given is the combined height of the bottom pane and the switch bar, which is the state
    // strip's y in standard().
    const double given = p.stateStrip.y();
    // Empty frames here tell build() to skip creating these two panes.
    p.bottomPane = QRectF();
    p.switchBar = QRectF();
    // The state strip drops to y = 0. adjust() lowers the chart area's y by given while its top
    // stays, so its height grows by given. The title strip moves up by the same amount to stay at
    // the new top, and the chart slot grows to match.
    p.stateStrip.moveTop(0);
    p.chartArea.adjust(0, -given, 0, 0);
    p.titleStrip.translate(0, given);
    p.chartSlot.setHeight(p.chartSlot.height() + given);
    return geometry;
}

// QRectF's bottom() is the top edge here: frames count y upwards.
QWidget* FamilyPageContainerLayout::build(const QString& className, const Geometry& geometry, Menu menu,
                                          FamilyPageOutlets& outlets)
{
    const PageContainerPaneFrames& p = geometry.panes;
    auto* view = new QVBaseView;
    view->setObjectName(className);
    view->resize(geometry.size.toSize());

    outlets.superViewForFK = pane(view, p.chartArea, Mask::FillParent);
    outlets.viewForFK = pane(outlets.superViewForFK, p.chartSlot, Mask::FillParent);
    outlets.viewForFKTitle = pane(outlets.superViewForFK, p.titleStrip, Mask::FlexibleWidth | Mask::FlexibleBottomMargin);
    if (menu != Menu::ChartsOnly) {
        // The web page's holder covers the whole chart area above the chart slot and the title
        // strip. It starts hidden, so the chart shows first.
        outlets.viewForWebView = pane<QVEventControlBaseView>(outlets.superViewForFK,
                                                              QRectF(QPointF(0, 0), p.chartArea.size()), Mask::FillParent);
        outlets.viewForWebView->hide();
    }
    outlets.fenShiKLineStateControlView = pane(view, p.stateStrip, Mask::FlexibleWidth);
    // Built only for non-empty frames; after withoutBottomPane() these outlets stay null.
    if (!p.switchBar.isEmpty())
        outlets.relativeControlView = pane(view, p.switchBar, Mask::FlexibleWidth);
    if (!p.bottomPane.isEmpty())
        outlets.relativeNewsView = pane(view, p.bottomPane, Mask::FlexibleWidth);
    outlets.rightView = pane(view, p.rightColumn, Mask::FlexibleLeftMargin | Mask::FlexibleHeight);
    outlets.rightBottomView = pane(outlets.rightView, QRectF(QPointF(0, 0), p.rightColumn.size()), Mask::FillParent);

    outlets.topView = pane(view, p.topBar, Mask::FlexibleWidth | Mask::FlexibleBottomMargin);
    buildMenu(outlets.topView, menu, outlets.menu);
    // The two toggles share a 52-wide holder at the right end of the top bar. Its flexible left
    // margin keeps the holder against the right edge as the bar widens.
    const QRectF toggles(p.topBar.width() - 2 * ToggleWidth, 0, 2 * ToggleWidth, p.topBar.height());
    outlets.showAndHideView = pane(outlets.topView, toggles, Mask::FlexibleLeftMargin);
    outlets.showAndHideLeftBtn = toggle(outlets.showAndHideView, 0);
    outlets.showAndHideRightBtn = toggle(outlets.showAndHideView, ToggleWidth);
    return view;
}
