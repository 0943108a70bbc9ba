/*
 * Builds the US stock page container on the family base, with the US holder, quote panel and tick
 * list and no related quotes or forum window. The layout drops the right column's own slot so the
 * holder sits in the column itself. Start-up sets two flags and the toggles' tips and handlers,
 * then styles the strips, makes the family children and selects the intraday button.
 * m_isVisiblePanKou tracks whether the right column is shown and m_isVisibleZiXun whether the
 * bottom pane should return. The right toggle, the company-profile page and the bottom-pane frame
 * code read and write these flags together with rightDeltaX.
 */
#include "MeiGuPageContainerController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/MeiGuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/美股/MeiGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/美股/MeiGuRightTopViewController.h"
#include "Platform/FrameConversion.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const PageContainerRegistrar registrar{"MeiGuPageContainerController",
                                       PageContainerRegistry::factoryOf<MeiGuPageContainerController>()};

const QString PointsRightImage = u"switchright"_s;
const QString PointsLeftImage = u"switchleft"_s;
const QString BottomOpenImage = u"switchdown"_s;

// This one colour serves as the strips' bottom border and as the switch bar's background.
const QColor BorderColour(212, 221, 226);

// A strip of the centre column with its border below.
void styleStrip(QVBaseView* strip, const QColor& background)
{
    if (!strip)
        return;
    strip->setBorderWidth(1.0);
    strip->setBottomBorder(true);
    strip->setBorderColor(BorderColour);
    strip->setBackgroundColor(background);
}

} // namespace

MeiGuPageContainerController::MeiGuPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::MeiGuSingleStock, parts, &programChildren,
                                    {LackedChild::RelatedQuotes, LackedChild::WebWindow}, parent, center)
{
}

FamilyPageChildren MeiGuPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeHolder = [] { return std::make_unique<MeiGuPanKouContainerController>(); };
    children.makeTopPanel = [] { return std::make_unique<MeiGuRightTopViewController>(); };
    children.makeTickList = [] { return std::make_unique<MeiGuRightBottomViewController>(); };
    return children;
}

// The holder goes straight into the right column, so the column keeps no slot of its own. The
// toggles start pointing at what they hide.
QWidget* MeiGuPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    QWidget* view = FamilyPageContainerController::buildLayout(outlets);
    // Deleting the slot widget also takes it out of its parent, leaving the right column free for
    // the holder.
    delete outlets.rightBottomView.data();
    setToggleImage(outlets.showAndHideLeftBtn, PointsLeftImage, QString());
    setToggleImage(outlets.showAndHideRightBtn, PointsRightImage, QString());
    return view;
}

QWidget* MeiGuPageContainerController::rightColumnHost()
{
    return rightView();
}

// ---- Start-up

// The US page's own styles and toggles come before the menu.
void MeiGuPageContainerController::initSelfObjects()
{
    initMemberVariables();
    initBtns();
}

// After the menu: the panes, the children, then the intraday mode.
void MeiGuPageContainerController::initAllView()
{
    initFrameViews();
    initDetailViews();
    setSelectedItem(fenShiBtn());
}

void MeiGuPageContainerController::initMemberVariables()
{
    m_isVisiblePanKou = true;
    m_isVisibleZiXun = true;
    QVBaseView* column = rightView();
    // The delta starts as the column's width, and each swing flips its sign. For a 300-wide column
    // it goes 300, then -300 after the first swing, then 300 again. With no column it stays 0.
    setRightDeltaX(column ? FrameConversion::frame(column).width() : 0);
}

// At first the right toggle's tip names both side columns.
void MeiGuPageContainerController::initBtns()
{
    if (QPushButton* left = leftPageCtrlBtn()) {
        left->setToolTip(u"收起左侧栏"_s);
        // The connection uses this as its context, so Qt drops it when the container is destroyed.
        connect(left, &QPushButton::clicked, this, [this, left] { leftPageCtrlBtnClicked(left); });
    }
    if (QPushButton* right = rightPageCtrlBtn()) {
        // The first click on the right toggle replaces this tip with one for the right column
        // alone.
        right->setToolTip(u"收起左右侧栏"_s);
        connect(right, &QPushButton::clicked, this, [this, right] { rightPageCtrlBtnClicked(right); });
    }
}

// The switch bar's slot gets the border colour as its background and keeps the default border
// colour.
void MeiGuPageContainerController::initFrameViews()
{
    styleStrip(fktitleView(), QColor(248, 249, 251));
    styleStrip(topView(), QColor(226, 233, 239));
    if (QVBaseView* switchBar = relativeNewsCtrlView()) {
        switchBar->setBorderWidth(1.0);
        switchBar->setTopBorder(true);
        switchBar->setBackgroundColor(BorderColour);
    }
    if (QVBaseView* column = rightView()) {
        column->setBorderWidth(2.0);
        column->setLeftBorder(true);
        column->setBorderColor(QColor(204, 211, 217));
    }
}

void MeiGuPageContainerController::initDetailViews()
{
    initFamilyChildren(IntradayInstanceId);
}

// ---- The US names of the menu's and toggles' actions

void MeiGuPageContainerController::fenShiBtnClicked(QVButton* sender)
{
    fenshiClick(sender);
}

void MeiGuPageContainerController::KlineBtnClicked(QVButton* sender)
{
    kLineClick(sender);
}

// The cycle button takes the same path as the K-line button.
void MeiGuPageContainerController::cycleBtnClicked(QVButton* sender)
{
    kLineClick(sender);
}

void MeiGuPageContainerController::subMenuBtnClicked(QPushButton* sender)
{
    subMenuClick(sender);
}

void MeiGuPageContainerController::leftPageCtrlBtnClicked(QPushButton* sender)
{
    showAndHideLeftClick(sender);
}

// ---- Page update and leaving the screen

void MeiGuPageContainerController::viewDidDisappear()
{
    deleteOrderMeiGuVC();
}

void MeiGuPageContainerController::deleteOrderMeiGuVC()
{
    deleteOrderForFK();
    deleteOrderForPanKou();
}

// A shares and US stocks.
bool MeiGuPageContainerController::showsExRightsFor(int stockType) const
{
    return stockType == 0 || stockType == 7;
}

// ---- Menu and bottom pane

void MeiGuPageContainerController::setSelectedItem(QVButton* item)
{
    if (item)
        FamilyPageContainerController::setSelectedItem(item);
}

void MeiGuPageContainerController::resetRelativeNewsView(QWidget* shown)
{
    if (shown)
        FamilyPageContainerController::resetRelativeNewsView(shown);
}

// ---- Right column and the company-profile page

void MeiGuPageContainerController::swingRightColumn()
{
    // The frames move by the current delta before it is negated, so the next swing moves them back
    // by the same amount.
    changeFenShiKLineStateControlViewFrame(0);
    setRightDeltaX(-rightDeltaX());
}

void MeiGuPageContainerController::rightPageCtrlBtnClicked(QPushButton* sender)
{
    // A click during the animation changes neither the flag nor the face, so the two stay matched.
    if (isDuringAnimation())
        return;
    // The face and tip describe the state after this click. A shown column gets the left-pointing
    // image and an "expand" tip.
    if (m_isVisiblePanKou)
        setToggleImage(sender, PointsLeftImage, u"展开右侧栏"_s);
    else
        setToggleImage(sender, PointsRightImage, u"收起右侧栏"_s);
    m_isVisiblePanKou = !m_isVisiblePanKou;
    swingRightColumn();
    // The title strip is updated after the column has moved.
    changeFKTitleState();
}

// The hidden toggle keeps its face, and the flag keeps telling whether the column comes back.
void MeiGuPageContainerController::changeFrameFromFK()
{
    // The pane counts as open only when the bottom-pane toggle shows BottomOpenImage. With no
    // relative control it counts as closed.
    m_isVisibleZiXun = relativeCtrlVC() && toggleImage(relativeCtrlVC()->ziXunControlBtn()) == BottomOpenImage;
    if (QPushButton* toggle = rightPageCtrlBtn())
        toggle->hide();
    // The column is swung away only if it was shown. The flag stays true, so
    // changeFrameFromGeGuZiLiao swings it back.
    if (m_isVisiblePanKou)
        swingRightColumn();
    changeRelativeNewsViewFrame();
}

void MeiGuPageContainerController::changeFrameFromGeGuZiLiao()
{
    QPushButton* toggle = rightPageCtrlBtn();
    if (toggle)
        toggle->show();
    if (m_isVisiblePanKou) {
        // Only the image is reset; the toggle keeps whatever tip it had.
        if (toggle)
            setToggleImage(toggle, PointsRightImage, toggle->toolTip());
        swingRightColumn();
    }
    changeRelativeNewsViewFrame();
}

void MeiGuPageContainerController::changeRelativeNewsViewFrame()
{
    // In web mode the base places the pane. Otherwise the shift is -BottomPaneHeight when the pane
    // was open and 0 when it was closed, plus -SwitchBarHeight in both cases.
    if (isWebMode())
        FamilyPageContainerController::changeRelativeNewsViewFrame();
    else
        changeFrameForRelativeNewsViewWithDelta(m_isVisibleZiXun ? -PageContainerPanes::BottomPaneHeight : 0,
                                                -PageContainerPanes::SwitchBarHeight);
}
