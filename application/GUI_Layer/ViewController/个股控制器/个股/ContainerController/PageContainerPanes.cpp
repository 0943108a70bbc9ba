/*
 * A geometry model of a page container's panes that touches no widget: it starts from a snapshot
 * of the pane frames, the toggle faces and the right column's delta, runs moves that shift and
 * resize those frames, and hands back the result. The controller builds one from the widgets for
 * each move and writes back whatever changed. Open and shown states are read from geometry and
 * images: the bottom pane counts as open only at exactly BottomPaneHeight, and the right column
 * counts as shown while its toggle points right. Web mode stores the current toggle images in the
 * faces, so leaving web mode can restore them.
 */
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerPanes.h"

namespace {

const QString BottomOpenImage = QStringLiteral("switchdown");
const QString BottomClosedImage = QStringLiteral("switchup");
const QString PointsRightImage = QStringLiteral("switchright");
const QString PointsLeftImage = QStringLiteral("switchleft");

// y grows upward: moving an origin keeps the size, a height change keeps the origin.
void moveUp(QRectF& frame, double dy)
{
    frame.translate(0, dy);
}

void growHeight(QRectF& frame, double dh)
{
    frame.setHeight(frame.height() + dh);
}

void growWidth(QRectF& frame, double dw)
{
    frame.setWidth(frame.width() + dw);
}

} // namespace

PageContainerPanes::PageContainerPanes(const PageContainerPaneFrames& frames, const PageContainerToggleFaces& faces,
                                       double rightDeltaX)
    : m_frames(frames)
    , m_faces(faces)
    , m_rightDeltaX(rightDeltaX)
{
}

bool PageContainerPanes::bottomPaneOpen() const
{
    // This is an exact comparison, so a pane at any other height counts as closed.
    return m_frames.bottomPane.height() == BottomPaneHeight;
}

void PageContainerPanes::changeFrameForRelativeNews(double d, double c)
{
    // The chart area, state strip and switch bar move by d + c, but the pane's height changes by d
    // alone. For example, closing an open pane uses d = BottomPaneHeight and c = 0: the chart
    // area's origin drops by that amount while its height grows by it, and the pane shrinks by it.
    const double given = d + c;
    moveUp(m_frames.chartArea, -given);
    growHeight(m_frames.chartArea, given);
    moveUp(m_frames.stateStrip, -given);
    moveUp(m_frames.switchBar, -given);
    growHeight(m_frames.bottomPane, -d);
    // The image is set from the new height, so a call with (0, 0) moves nothing and only refreshes
    // the face.
    m_faces.bottomToggleImage = bottomPaneOpen() ? BottomOpenImage : BottomClosedImage;
}

void PageContainerPanes::toggleBottomPane()
{
    // The direction comes from the current height: an open pane shrinks by BottomPaneHeight, and
    // any other height grows by it.
    changeFrameForRelativeNews(bottomPaneOpen() ? BottomPaneHeight : -BottomPaneHeight, 0);
}

QString PageContainerPanes::bottomToggleToolTip() const
{
    return m_faces.bottomToggleImage == BottomOpenImage ? QStringLiteral("收起底部栏") : QStringLiteral("展开底部栏");
}

void PageContainerPanes::toggleRightColumn()
{
    m_faces.rightToggleImage = m_faces.rightToggleImage == PointsRightImage ? PointsLeftImage : PointsRightImage;
    swingRightColumn();
}

void PageContainerPanes::swingRightColumn()
{
    moveRightColumn();
    // The sign is flipped after the move, so calls alternate between +d and −d. Two swings
    // therefore bring every frame back to where it started.
    m_rightDeltaX = -m_rightDeltaX;
}

void PageContainerPanes::moveRightColumn()
{
    const double d = m_rightDeltaX;
    // When the state strip follows the bottom pane, its width is read from the pane before the
    // pane grows. Both then end at the same width, the pane's old width plus d.
    m_frames.stateStrip.setWidth((m_stateStripFollowsBottomPane ? m_frames.bottomPane : m_frames.stateStrip).width() + d);
    growWidth(m_frames.chartArea, d);
    growWidth(m_frames.topBar, d);
    growWidth(m_frames.switchBar, d);
    growWidth(m_frames.bottomPane, d);
    // The column slides by d while the other panes widen by d. With d = 200, the chart area gains
    // 200 and the column moves 200 to the right.
    m_frames.rightColumn.translate(d, 0);
}

QString PageContainerPanes::rightToggleToolTip() const
{
    return m_faces.rightToggleImage == PointsLeftImage ? QStringLiteral("展开右侧栏") : QStringLiteral("收起右侧栏");
}

void PageContainerPanes::flipLeftToggle()
{
    m_faces.leftToggleImage = m_faces.leftToggleImage == PointsLeftImage ? PointsRightImage : PointsLeftImage;
}

QString PageContainerPanes::leftToggleToolTip() const
{
    return m_faces.leftToggleImage == PointsRightImage ? QStringLiteral("展开左侧栏") : QStringLiteral("收起左侧栏");
}

bool PageContainerPanes::setTitleStripHidden(bool hidden)
{
    // A call for the state the strip is already in changes nothing and returns false, so repeated
    // hides never shrink the strip twice.
    if (m_frames.titleStripHidden == hidden)
        return false;
    // Hiding moves the strip's origin up by TitleStripHeight and takes the same amount off its
    // height, which the chart slot below then gains. Showing reverses each step.
    const double given = hidden ? TitleStripHeight : -TitleStripHeight;
    moveUp(m_frames.titleStrip, given);
    growHeight(m_frames.titleStrip, -given);
    growHeight(m_frames.chartSlot, given);
    m_frames.titleStripHidden = hidden;
    return true;
}

bool PageContainerPanes::setStateStripHidden(bool hidden)
{
    if (m_frames.stateStripHidden == hidden)
        return false;
    const double given = hidden ? StateStripHeight : -StateStripHeight;
    growHeight(m_frames.stateStrip, -given);
    moveUp(m_frames.chartArea, -given);
    growHeight(m_frames.chartArea, given);
    m_frames.stateStripHidden = hidden;
    return true;
}

bool PageContainerPanes::toggleStatistics()
{
    // The slot's height compared with the threshold decides the direction. The step moves the
    // border between the top and bottom slots, and the result is true when the table expanded.
    const bool collapse = m_frames.topSlot.height() > m_statisticsCollapsedAbove;
    const double given = collapse ? m_statisticsStep : -m_statisticsStep;
    moveUp(m_frames.topSlot, given);
    growHeight(m_frames.topSlot, -given);
    growHeight(m_frames.bottomSlot, given);
    return !collapse;
}

QString PageContainerPanes::statisticsToolTip(bool expanded)
{
    return expanded ? QStringLiteral("点击收起面板") : QStringLiteral("点击查看更多数据");
}

void PageContainerPanes::enterWebMode()
{
    // A hidden right toggle marks web mode as entered already. Returning here keeps the saved
    // images from being overwritten with web-mode faces.
    if (m_faces.rightToggleHidden)
        return;
    m_faces.savedRightToggleImage = m_faces.rightToggleImage;
    m_faces.savedBottomToggleImage = m_faces.bottomToggleImage;
    m_faces.rightToggleHidden = true;
    // The column is swung away only if it was shown. The image is set separately because
    // swingRightColumn leaves the faces alone.
    if (m_faces.rightToggleImage != PointsLeftImage) {
        swingRightColumn();
        m_faces.rightToggleImage = PointsLeftImage;
    }
    changeRelativeNewsViewFrame(true);
}

void PageContainerPanes::leaveWebMode()
{
    if (!m_faces.rightToggleHidden)
        return;
    m_faces.rightToggleHidden = false;
    // If the column was shown before web mode, the saved image differs from the current one, so
    // the column is swung back and its toggle again points right.
    if (m_faces.rightToggleImage != m_faces.savedRightToggleImage) {
        m_faces.rightToggleImage = PointsRightImage;
        swingRightColumn();
    }
    changeRelativeNewsViewFrame(false);
}

void PageContainerPanes::changeRelativeNewsViewFrame(bool webMode)
{
    if (webMode) {
        setStateStripHidden(true);
        // The switch bar goes in every case, and the bottom pane closes only if it is open: d is
        // BottomPaneHeight when open and 0 otherwise.
        changeFrameForRelativeNews(m_faces.bottomToggleImage == BottomOpenImage ? BottomPaneHeight : 0, SwitchBarHeight);
    } else {
        // In web mode the pane is closed, so a saved image equal to the current one means the pane
        // was closed before. Only the switch bar comes back in that case; otherwise the pane also
        // reopens by BottomPaneHeight.
        const bool paneWasClosed = m_faces.bottomToggleImage == m_faces.savedBottomToggleImage;
        changeFrameForRelativeNews(paneWasClosed ? 0 : -BottomPaneHeight, -SwitchBarHeight);
    }
}
