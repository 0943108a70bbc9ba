/*
 * Lays the page out as a menu bar and a title header along the top, with the content area under
 * them, and puts the collapse toggle at the bar's right end. setContainers gives the containers to
 * the tab controller, makes the header controller once, and gives each chart-column container a
 * block that feeds the header. A toggle click flips the button's image and every container's
 * pending flag, carries the change out at once on the container on show, and slides the header
 * through changeTopViewFrame, whose m_deltaX changes sign on each call.
 */
#include "GUI_Layer/ViewController/ContainerMenuPage.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/ViewController/ChartColumnContainer.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int ToggleSize = 20;
const QColor BarFill(226, 233, 239);

const QString ShownImage = u"switchright"_s;
const QString CollapsedImage = u"switchleft"_s;
const QString HideToolTip = u"点击隐藏视图"_s;
const QString ShowToolTip = u"点击显示视图"_s;

} // namespace

ContainerMenuPage::ContainerMenuPage(QObject* parent, NotificationCenter* center)
    : QVBaseViewController(parent, center)
    , m_tabs(new QVTabbarController(this, center))
{
}

ContainerMenuPage::~ContainerMenuPage() = default;

// The bar and the header share the top edge; the header sits over the containers' columns.
QWidget* ContainerMenuPage::loadView()
{
    auto* page = new QVBaseView;
    page->resize(PageWidth, PageHeight);
    // With the page 1000 by 630, top = 600 and barWidth = 620: the bar spans x 0 to 620 and the
    // header x 620 to 1000, both 30 high at y 600, and the content fills y 0 to 600, so y here
    // grows up from the page's bottom.
    const double top = PageHeight - MenuBarHeight;
    const double barWidth = PageWidth - HeaderWidth;
    using namespace AutoresizingMask;
    m_topView = QVBaseView::areaIn(page, QRectF(0, top, barWidth, MenuBarHeight), FlexibleWidth | FlexibleBottomMargin);
    m_fenShiTitleView = QVBaseView::areaIn(page, QRectF(barWidth, top, HeaderWidth, MenuBarHeight),
                                 FlexibleLeftMargin | FlexibleBottomMargin);
    m_contentView = QVBaseView::areaIn(page, QRectF(0, 0, PageWidth, top), FlexibleWidth | FlexibleHeight);

    m_showAndHideRightBtn = new QPushButton(m_topView);
    m_showAndHideRightBtn->setFlat(true);
    m_showAndHideRightBtn->setIconSize(QSize(ToggleSize, ToggleSize));
    // margin = (30 - 20) / 2 = 5, so the 20-unit toggle sits 5 in from the bar's edge at x = 620 -
    // 20 - 5 = 595; FlexibleLeftMargin keeps it at the bar's right end as the bar widens.
    const double margin = (MenuBarHeight - ToggleSize) / 2.0;
    FrameConversion::place(m_showAndHideRightBtn,
                           QRectF(barWidth - ToggleSize - margin, margin, ToggleSize, ToggleSize));
    AutoresizingMask::set(m_showAndHideRightBtn, FlexibleLeftMargin);
    // The image is set here with no tooltip; initSelfObjects adds the hide tooltip that goes with
    // it.
    FamilyPageContainerController::setToggleImage(m_showAndHideRightBtn, ShownImage, QString());
    connect(m_showAndHideRightBtn, &QPushButton::clicked, this, &ContainerMenuPage::showAndHideRightClick);

    addMenuButtons(m_topView);
    return page;
}

QVButton* ContainerMenuPage::makeMenuButton(QVBaseView* bar, const QString& caption, int place)
{
    auto* button = new QVButton(bar);
    button->setText(caption);
    // Buttons are laid edge to edge: place 2 gives x = 176, width 88, the bar's full height.
    FrameConversion::place(button, QRectF(place * MenuButtonWidth, 0, MenuButtonWidth, MenuBarHeight));
    return button;
}

QVBaseView* ContainerMenuPage::topView()
{
    view();
    return m_topView;
}

QVBaseView* ContainerMenuPage::fenShiTitleView()
{
    view();
    return m_fenShiTitleView;
}

QVBaseView* ContainerMenuPage::contentView()
{
    view();
    return m_contentView;
}

QPushButton* ContainerMenuPage::showAndHideRightBtn()
{
    view();
    return m_showAndHideRightBtn;
}

QVTabbarController* ContainerMenuPage::containerTabs()
{
    view();
    return m_tabs;
}

void ContainerMenuPage::setContainers(const QList<QVBaseViewController*>& containers)
{
    // m_contentView is used directly, so the view must already be loaded; the header controller is
    // made on the first call only and reused after.
    m_tabs->setView(m_contentView);
    m_tabs->setViewControllers(QList<ViewController*>(containers.begin(), containers.end()));
    if (!m_fenShiTitleVC) {
        m_fenShiTitleVC = new FKTitleViewController(this);
        AutoresizingMask::fill(m_fenShiTitleVC->view(), m_fenShiTitleView);
    }
    for (QVBaseViewController* container : containers)
        addTitleBlock(container);
}

void ContainerMenuPage::addTitleBlock(QVBaseViewController* container)
{
    // Containers without a chart column get no block and never write to the header.
    auto* holder = dynamic_cast<ChartColumnContainer*>(container);
    if (!holder)
        return;
    // The block holds the page through a QPointer, so a call after the page is gone, or before the
    // header exists, does nothing.
    holder->setReloadFSTitleBlock([page = QPointer(this)](const QVariantList& titleRecord) {
        if (page && page->m_fenShiTitleVC)
            page->m_fenShiTitleVC->reloadTitleView(titleRecord);
    });
}

void ContainerMenuPage::initSelfObjects()
{
    // m_deltaX = 0 makes the next changeTopViewFrame measure the header again.
    m_showAndHideRightBtn->setToolTip(HideToolTip);
    m_topView->setBackgroundColor(BarFill);
    m_deltaX = 0;
}

void ContainerMenuPage::setErJiMenuState(QVButton* leftBordered)
{
    for (QVButton* button : std::as_const(m_menuItems)) {
        button->setShouldTracking(true);
        button->setCanBeSelected(true);
        button->setTextColorDefault(QColor(30, 50, 65));
        button->setBackgroundColor(BarFill);
        button->setBackgroundColorSelected(QColor(248, 249, 251));
        button->setLeftBorder(button == leftBordered);
        button->setRightBorder(true);
        button->setBorderWidth(1.0);
        button->setBorderColor(QColor(212, 221, 226));
    }
}

void ContainerMenuPage::setSelectedItem(QWidget* item)
{
    for (QVButton* button : std::as_const(m_menuItems))
        button->setIsSelected(button == item);
}

void ContainerMenuPage::applyCurrentTheme()
{
    // Any theme other than Black takes the white path.
    if (QVThemeManager::currentThemeType() == QVThemeManager::Black)
        resetThemeToBlack();
    else
        resetThemeToWhite();
}

void ContainerMenuPage::keyDownFromSuper(QKeyEvent* event)
{
    // Keys are dropped when no tab is selected or the selected one is not a QVBaseViewController.
    if (auto* shown = qobject_cast<QVBaseViewController*>(m_tabs->selectedViewController()))
        shown->keyDownFromSuper(event);
}

void ContainerMenuPage::refreshAllModules()
{
    setShouldRefresh(false);
    m_tabs->refreshViewControllers();
}

// The containers off screen only note the change and carry it out when next shown.
void ContainerMenuPage::showAndHideRightClick()
{
    // The getter loads the view; the button's current image, not a stored flag, decides which way
    // the toggle goes.
    QPushButton* toggle = showAndHideRightBtn();
    if (FamilyPageContainerController::toggleImage(toggle) == ShownImage)
        FamilyPageContainerController::setToggleImage(toggle, CollapsedImage, ShowToolTip);
    else
        FamilyPageContainerController::setToggleImage(toggle, ShownImage, HideToolTip);
    // Every container's flag is flipped, the shown one included, so a container toggled twice
    // while off screen ends with no change pending.
    for (ViewController* page : m_tabs->viewControllers())
        if (auto* container = dynamic_cast<ChartColumnContainer*>(page))
            container->setShouldChangeRightViewState(!container->shouldChangeRightViewState());
    if (auto* shown = dynamic_cast<ChartColumnContainer*>(m_tabs->selectedViewController())) {
        // The shown container's flip is undone and the change carried out now instead.
        shown->setShouldChangeRightViewState(false);
        shown->showAndHideRightView();
    }
    changeTopViewFrame();
}

void ContainerMenuPage::changeTopViewFrame()
{
    // The first call after initSelfObjects measures the header, say 380: the bar grows from 620 to
    // 1000 and the header moves from x 620 to 1000, past the page's right edge; the sign then
    // flips, so the next call takes both back.
    if (m_deltaX == 0)
        m_deltaX = fenShiTitleView()->width();
    QRectF bar = FrameConversion::frame(m_topView);
    bar.setWidth(bar.width() + m_deltaX);
    FrameConversion::place(m_topView, bar);
    FrameConversion::place(m_fenShiTitleView, FrameConversion::frame(m_fenShiTitleView).translated(m_deltaX, 0));
    m_deltaX = -m_deltaX;
}
