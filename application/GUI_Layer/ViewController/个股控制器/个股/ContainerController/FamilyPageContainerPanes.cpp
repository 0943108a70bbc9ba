// The pane moves of FamilyPageContainerController: the outlets' frames go through the pane
// model and back.
#include "FamilyPageContainerController.h"

#include "PageNewsList.h"
#include "PageRelatedQuotes.h"
#include "PageTickList.h"
#include "PageTopPanel.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnHolderController.h"
#include "Platform/FrameConversion.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include <QLayout>
#include <QPushButton>

namespace {

// In a laid-out column only a slot of fixed height takes its new height; the slot that
// stretches gets the rest from the layout, so it still follows the column's height afterwards.
void applyPaneFrame(QWidget* view, const QRectF& frame)
{
    // A missing outlet is skipped, so a family without one of the panes still goes through every
    // move.
    if (!view)
        return;
    QWidget* parent = view->parentWidget();
    // Under a layout, the layout owns the geometry, and a frame placed by hand would be undone at
    // its next pass. activate() recomputes the layout at once, so the new sizes show before the
    // move returns.
    if (parent && parent->layout()) {
        // Only fixed-height slots take the new height. For example, a 40-high strip that is given
        // a height of 0 gets setFixedHeight(0). The frame's origin and width are not used here.
        if (view->minimumHeight() == view->maximumHeight())
            view->setFixedHeight(qRound(frame.height()));
        parent->layout()->activate();
        return;
    }
    // Without a layout, the frame goes through the same FrameConversion that paneFrames reads
    // from, so a frame that is read and then written back lands where it was.
    FrameConversion::place(view, frame);
}

// Comparing with the frame from before the move leaves untouched panes alone, so no layout is
// activated for a pane that did not change.
void applyIfChanged(QWidget* view, const QRectF& before, const QRectF& after)
{
    if (before != after)
        applyPaneFrame(view, after);
}

} // namespace

// The holder's two slots stay default-constructed when there is no holder. A strip counts as
// hidden only when its outlet exists and is hidden.
PageContainerPaneFrames FamilyPageContainerController::paneFrames() const
{
    const FamilyPageOutlets& o = m_outlets;
    PageContainerPaneFrames frames;
    frames.chartArea = FrameConversion::frame(o.superViewForFK);
    frames.chartSlot = FrameConversion::frame(o.viewForFK);
    frames.titleStrip = FrameConversion::frame(o.viewForFKTitle);
    frames.stateStrip = FrameConversion::frame(o.fenShiKLineStateControlView);
    frames.switchBar = FrameConversion::frame(o.relativeControlView);
    frames.bottomPane = FrameConversion::frame(o.relativeNewsView);
    frames.topBar = FrameConversion::frame(o.topView);
    frames.rightColumn = FrameConversion::frame(o.rightView);
    if (m_holder) {
        frames.topSlot = FrameConversion::frame(m_holder->rightTopView());
        frames.bottomSlot = FrameConversion::frame(m_holder->rightBottomView());
    }
    frames.titleStripHidden = o.viewForFKTitle && o.viewForFKTitle->isHidden();
    frames.stateStripHidden = o.fenShiKLineStateControlView && o.fenShiKLineStateControlView->isHidden();
    return frames;
}

// The images come from the buttons as they stand. The saved images come from the controller's own
// fields, which applyFaces writes back after each move.
PageContainerToggleFaces FamilyPageContainerController::toggleFaces() const
{
    PageContainerToggleFaces faces;
    faces.rightToggleImage = toggleImage(m_outlets.showAndHideRightBtn);
    faces.leftToggleImage = toggleImage(m_outlets.showAndHideLeftBtn);
    if (m_relativeControlVC)
        faces.bottomToggleImage = toggleImage(m_relativeControlVC->ziXunControlBtn());
    faces.rightToggleHidden = m_outlets.showAndHideRightBtn && m_outlets.showAndHideRightBtn->isHidden();
    faces.savedRightToggleImage = m_savedRightToggleImage;
    faces.savedBottomToggleImage = m_savedBottomToggleImage;
    return faces;
}

// A new model is built from the widgets on each call. The only state carried between moves is
// m_rightDeltaX and the saved images that applyPanes stores.
PageContainerPanes FamilyPageContainerController::currentPanes() const
{
    PageContainerPanes panes(paneFrames(), toggleFaces(), m_rightDeltaX);
    panes.setStatisticsStep(statisticsStep());
    panes.setStatisticsCollapsedAbove(statisticsCollapsedAbove());
    panes.setStateStripFollowsBottomPane(stateStripFollowsBottomPane());
    return panes;
}

// One move of the model on the panes as they stand.
void FamilyPageContainerController::movePanes(const std::function<void(PageContainerPanes&)>& move)
{
    // `before` is a copy taken before the move runs, which lets applyPanes tell which frames the
    // move changed.
    PageContainerPanes panes = currentPanes();
    const PageContainerPaneFrames before = panes.frames();
    move(panes);
    applyPanes(panes, before);
}

// Parents before children, and only what the move changed: a chart area that grows takes its
// strips and slot with it.
void FamilyPageContainerController::applyPanes(const PageContainerPanes& panes, const PageContainerPaneFrames& before)
{
    const PageContainerPaneFrames& after = panes.frames();
    const FamilyPageOutlets& o = m_outlets;
    applyIfChanged(o.superViewForFK, before.chartArea, after.chartArea);
    applyIfChanged(o.viewForFKTitle, before.titleStrip, after.titleStrip);
    applyIfChanged(o.viewForFK, before.chartSlot, after.chartSlot);
    applyIfChanged(o.fenShiKLineStateControlView, before.stateStrip, after.stateStrip);
    applyIfChanged(o.relativeControlView, before.switchBar, after.switchBar);
    applyIfChanged(o.relativeNewsView, before.bottomPane, after.bottomPane);
    applyIfChanged(o.topView, before.topBar, after.topBar);
    applyIfChanged(o.rightView, before.rightColumn, after.rightColumn);
    if (m_holder) {
        applyIfChanged(m_holder->rightTopView(), before.topSlot, after.topSlot);
        applyIfChanged(m_holder->rightBottomView(), before.bottomSlot, after.bottomSlot);
    }
    // Hidden flags are set on every apply, after the frames, so a strip's frame is already correct
    // when it appears.
    if (o.viewForFKTitle)
        o.viewForFKTitle->setHidden(after.titleStripHidden);
    if (o.fenShiKLineStateControlView)
        o.fenShiKLineStateControlView->setHidden(after.stateStripHidden);
    // The model negates its delta on each swing, so the controller keeps the new value and hands
    // it to the next model.
    m_rightDeltaX = panes.rightDeltaX();
    applyFaces(panes);
}

void FamilyPageContainerController::applyFaces(const PageContainerPanes& panes)
{
    const PageContainerToggleFaces& faces = panes.faces();
    // Each face is set only when its image differs, so an unchanged toggle keeps its icon and tool
    // tip.
    if (toggleImage(m_outlets.showAndHideRightBtn) != faces.rightToggleImage)
        setToggleImage(m_outlets.showAndHideRightBtn, faces.rightToggleImage, panes.rightToggleToolTip());
    if (toggleImage(m_outlets.showAndHideLeftBtn) != faces.leftToggleImage)
        setToggleImage(m_outlets.showAndHideLeftBtn, faces.leftToggleImage, panes.leftToggleToolTip());
    if (m_outlets.showAndHideRightBtn)
        m_outlets.showAndHideRightBtn->setHidden(faces.rightToggleHidden);
    m_savedRightToggleImage = faces.savedRightToggleImage;
    m_savedBottomToggleImage = faces.savedBottomToggleImage;
    // Without the switch-bar controller there is no bottom toggle. The saved images above are
    // stored even then.
    if (!m_relativeControlVC)
        return;
    QPushButton* bottomToggle = m_relativeControlVC->ziXunControlBtn();
    if (toggleImage(bottomToggle) != faces.bottomToggleImage)
        setToggleImage(bottomToggle, faces.bottomToggleImage, panes.bottomToggleToolTip());
}

// An animation group of duration 0: the frames are in place already; the completion runs from
// the main queue, so a click before it finds the animation still running.
void FamilyPageContainerController::runAnimationGroup(std::function<void()> completion)
{
    // The flag is set before the post, so showAndHideRightClick and panKouStateFrameChanged drop
    // clicks until the queued completion clears it.
    m_isDuringAnimation = true;
    // If the controller is destroyed before the main queue runs the completion, the guarded
    // pointer is null and nothing runs.
    const QPointer<FamilyPageContainerController> self(this);
    MainQueue::post([self, completion = std::move(completion)] {
        if (!self)
            return;
        self->m_isDuringAnimation = false;
        if (completion)
            completion();
    });
}

// ---- Bottom pane

void FamilyPageContainerController::changeFrameForRelativeNewsViewWithDelta(double delta,
                                                                           double relativeControlViewHeight)
{
    // Both values go to the model: the chart area and strips move by their sum, while the pane's
    // height changes by delta alone.
    movePanes([delta, relativeControlViewHeight](PageContainerPanes& panes) {
        panes.changeFrameForRelativeNews(delta, relativeControlViewHeight);
    });
    setZiXunControlBtnState();
}

void FamilyPageContainerController::showBottomToggleFace()
{
    // A (0, 0) move changes no frame but recomputes the bottom image from the pane's height, so
    // only the faces need applying.
    PageContainerPanes panes = currentPanes();
    panes.changeFrameForRelativeNews(0, 0);
    applyFaces(panes);
    setZiXunControlBtnState();
}

// The switch buttons show their selection only while the pane is open.
void FamilyPageContainerController::setZiXunControlBtnState()
{
    if (!m_relativeControlVC)
        return;
    PageContainerPanes panes = currentPanes();
    // A closed pane clears the selection of every switch button.
    if (!panes.bottomPaneOpen()) {
        m_relativeControlVC->resetSelectedBtn(nullptr);
        return;
    }
    QVButton* related = m_relativeControlVC->guanLianBaoJiaBtn();
    // The related-quotes button stays selected only if it already was and the family shows more
    // than the news list. Otherwise the news button is selected.
    const bool keepsRelated = !newsListOnly() && m_relativeControlVC->currentSelectedBtn() == related;
    m_relativeControlVC->resetSelectedBtn(keepsRelated ? related : m_relativeControlVC->xinWenZiXunBtn());
}

void FamilyPageContainerController::showOrHideRelativeNewsView()
{
    movePanes([](PageContainerPanes& panes) { panes.toggleBottomPane(); });
    setZiXunControlBtnState();
}

void FamilyPageContainerController::selectSwitchButtonForPane(QObject* sender)
{
    // The sender is selected first because opening the pane calls setZiXunControlBtnState. That
    // call keeps the related-quotes button only if it is already the selection.
    if (m_relativeControlVC)
        m_relativeControlVC->resetSelectedBtn(qobject_cast<QVButton*>(sender));
    if (!currentPanes().bottomPaneOpen())
        showOrHideRelativeNewsView();
}

void FamilyPageContainerController::geGuXinWenZiXunBtnSelected(QObject* sender)
{
    if (m_relativeControlVC)
        m_relativeControlVC->resetSelectedBtn(qobject_cast<QVButton*>(sender));
    xinWenZiXunBtnSelected(sender);
}

void FamilyPageContainerController::xinWenZiXunBtnSelected(QObject* sender)
{
    Q_UNUSED(sender);
    if (!currentPanes().bottomPaneOpen())
        showOrHideRelativeNewsView();
    // Visibility is read before deleteOrderForGuLianBaoJiao, so the list is reset and reloaded
    // only when it was not already showing.
    const bool newsWasHidden = !isNewsListVisible();
    deleteOrderForGuLianBaoJiao();
    if (newsWasHidden && m_relativeNewsVC) {
        resetRelativeNewsView(m_relativeNewsVC->view());
        reloadDataForZiXunTable();
    }
}

void FamilyPageContainerController::guanLianBaoJiaBtnSelected(QObject* sender)
{
    selectSwitchButtonForPane(sender);
    if (m_guanLianBaoJiaVC && !isRelatedQuotesVisible()) {
        resetRelativeNewsView(m_guanLianBaoJiaVC->view());
        reloadDataForGuanLianBaoJiaTables();
    }
}

void FamilyPageContainerController::resetRelativeNewsView(QWidget* shown)
{
    QWidget* pane = m_outlets.relativeNewsView;
    if (!pane)
        return;
    // Only direct child widgets are touched: the one passed in is shown and every other one is
    // hidden. A null `shown` hides them all.
    for (QObject* child : pane->children()) {
        if (auto* view = qobject_cast<QWidget*>(child))
            view->setVisible(view == shown);
    }
}

// ---- Right column and left pane

void FamilyPageContainerController::showAndHideRightClick(QObject* sender)
{
    Q_UNUSED(sender);
    // A click during the zero-length animation is dropped, so two quick clicks cannot swing the
    // column twice before the completion runs.
    if (m_isDuringAnimation)
        return;
    // The model flips the toggle image, moves the column by m_rightDeltaX and negates the delta,
    // so the next click moves it back by the same amount.
    movePanes([](PageContainerPanes& panes) { panes.toggleRightColumn(); });
    runAnimationGroup({});
    changeFKTitleState();
}

void FamilyPageContainerController::changeFenShiKLineStateControlViewFrame(double duration)
{
    Q_UNUSED(duration); // every caller passes 0
    // Unlike a toggle, this moves by the current delta without flipping its sign or the toggle
    // image.
    movePanes([](PageContainerPanes& panes) { panes.moveRightColumn(); });
    runAnimationGroup({});
}

void FamilyPageContainerController::showAndHideLeftClick(QObject* sender)
{
    Q_UNUSED(sender);
    // No frame moves here; the click only posts the notification.
    notificationCenter().post(AppNotification::GeGuViewControllerLeftViewStateChange);
}

void FamilyPageContainerController::leftViewHiddenChange()
{
    PageContainerPanes panes = currentPanes();
    // Only the left toggle's face changes; no frame moves.
    panes.flipLeftToggle();
    applyFaces(panes);
}

// ---- Statistics table

void FamilyPageContainerController::panKouStateFrameChanged()
{
    // The focus notification goes out even when the click is then dropped because an animation is
    // running.
    notificationCenter().post(AppNotification::FocusDidChangedBetweenViews,
                              m_topPanel ? QString::fromLatin1(m_topPanel->metaObject()->className()) : QString());
    if (m_isDuringAnimation)
        return;
    bool expanded = false;
    // movePanes returns nothing, so the lambda passes out through the reference whether the table
    // expanded.
    movePanes([&expanded](PageContainerPanes& panes) { expanded = panes.toggleStatistics(); });
    // The guarded pointer makes the completion do nothing if the tick list is gone before the main
    // queue runs it.
    const QPointer<PageTickList> ticks(m_tickList.get());
    // After a collapse the ticks always scroll to the last row. After an expand they scroll only
    // when the family asks for it.
    const bool scrollTicks = !expanded || scrollsTicksAfterStatisticsExpand();
    runAnimationGroup([ticks, scrollTicks] {
        if (ticks && scrollTicks)
            ticks->scrollDealDetailsToLastRow();
    });
    if (QWidget* table = m_topPanel ? m_topPanel->statisticsTable() : nullptr)
        table->setToolTip(PageContainerPanes::statisticsToolTip(expanded));
}

// ---- Strips and web pages

void FamilyPageContainerController::setViewForFKTitleHidden(bool hidden)
{
    // Asking for the state the strip is already in changes no frame, so applyPanes then moves
    // nothing.
    movePanes([hidden](PageContainerPanes& panes) { panes.setTitleStripHidden(hidden); });
}

void FamilyPageContainerController::setFenShiKLineIndexStateControlViewHidden(bool hidden)
{
    movePanes([hidden](PageContainerPanes& panes) { panes.setStateStripHidden(hidden); });
}

void FamilyPageContainerController::changeFrameFromFK()
{
    moveForWebPage([](PageContainerPanes& panes) { panes.enterWebMode(); });
}

void FamilyPageContainerController::changeFrameFromGeGuZiLiao()
{
    moveForWebPage([](PageContainerPanes& panes) { panes.leaveWebMode(); });
}

// Only a right column that moves animates: one the user hid stays put, and the toggles stay free.
void FamilyPageContainerController::moveForWebPage(const std::function<void(PageContainerPanes&)>& move)
{
    // The delta is kept from before the move. Only a move that swung the column negates
    // m_rightDeltaX and so starts the animation guard; a column the user hid leaves it unchanged.
    const double columnDelta = m_rightDeltaX;
    movePanes(move);
    if (m_rightDeltaX != columnDelta)
        runAnimationGroup({});
    setZiXunControlBtnState();
}

void FamilyPageContainerController::changeRelativeNewsViewFrame()
{
    // isWebMode is read inside the move, when movePanes runs it.
    movePanes([&](PageContainerPanes& panes) { panes.changeRelativeNewsViewFrame(isWebMode()); });
    setZiXunControlBtnState();
}
