#pragma once

#include <QRectF>
#include <QString>

// The panes of a single-stock page container, in points with the origin at a frame's
// bottom-left and y up, as the containers' layouts give them. Each field is the frame of the
// container outlet named beside it; a missing outlet is a frame of zeros. The title strip and the
// chart slot sit inside the chart area and follow its width by themselves: the rules set only
// their heights and origins.
struct PageContainerPaneFrames
{
    QRectF chartArea;  // superViewForFK
    QRectF chartSlot;  // viewForFK
    QRectF titleStrip; // viewForFKTitle
    QRectF stateStrip; // fenShiKLineStateControlView
    QRectF switchBar;  // relativeControlView
    QRectF bottomPane; // relativeNewsView
    QRectF topBar;     // topView
    QRectF rightColumn; // rightView
    QRectF topSlot;    // the right-column holder's rightTopView
    QRectF bottomSlot; // the right-column holder's rightBottomView
    bool titleStripHidden = false;
    bool stateStripHidden = false;

    bool operator==(const PageContainerPaneFrames&) const = default;
};

// The toggle faces the rules read and write: images by name, as the buttons show them.
struct PageContainerToggleFaces
{
    QString rightToggleImage;  // showAndHideRightBtn: "switchright" shown, "switchleft" hidden
    QString bottomToggleImage; // the switch bar's ziXunControlBtn: "switchdown" open, "switchup" closed
    QString leftToggleImage;   // showAndHideLeftBtn
    bool rightToggleHidden = false;
    QString savedRightToggleImage;  // showAndHideRightBtnStateImg
    QString savedBottomToggleImage; // ziXunControlBtnStateImg

    bool operator==(const PageContainerToggleFaces&) const = default;
};

// The pane rules of the page containers as one pure model: the container runs an operation here,
// then applies the frames and faces to its views. Nothing here touches a widget, animates or
// posts; the container owns isDuringAnimation and the switch bar's selection.
class PageContainerPanes
{
public:
    static constexpr double BottomPaneHeight = 147;
    static constexpr double SwitchBarHeight = 26;
    static constexpr double StateStripHeight = 23;
    static constexpr double TitleStripHeight = 22;
    // How far the statistics table moves the seam between the top and bottom slots, unless the
    // family sets its own.
    static constexpr double StatisticsStep = 114;
    static constexpr double StatisticsCollapsedAbove = 359;

    // rightDeltaX: the right column's width while it is shown, its negation while it is hidden.
    PageContainerPanes(const PageContainerPaneFrames& frames, const PageContainerToggleFaces& faces,
                       double rightDeltaX);

    const PageContainerPaneFrames& frames() const { return m_frames; }
    const PageContainerToggleFaces& faces() const { return m_faces; }
    double rightDeltaX() const { return m_rightDeltaX; }

    // Bottom pane.
    bool bottomPaneOpen() const; // exactly BottomPaneHeight tall
    // The core rule: d is what the bottom pane gives the chart area, c what the switch bar gives;
    // then the bottom toggle's face follows the pane (setZiXunControlBtnState).
    void changeFrameForRelativeNews(double d, double c);
    // showOrHideRelativeNewsView: closes an open pane, opens any other (a missing one too).
    void toggleBottomPane();
    QString bottomToggleToolTip() const; // "收起底部栏" open, "展开底部栏" closed

    // Right column: the face flips, the six frames move by rightDeltaX, rightDeltaX changes sign.
    void toggleRightColumn();
    // changeFenShiKLineStateControlViewFrame: moves the six frames by rightDeltaX, nothing else.
    void moveRightColumn();
    QString rightToggleToolTip() const; // "收起右侧栏" / "展开右侧栏"

    // Left pane (leftViewHiddenChange): only the face flips.
    void flipLeftToggle();
    QString leftToggleToolTip() const; // "收起左侧栏" / "展开左侧栏"

    // Strips; each returns false and moves nothing when the strip already has that state.
    bool setTitleStripHidden(bool hidden);
    bool setStateStripHidden(bool hidden);

    // Statistics table: collapses a top slot taller than 359, else expands it, by the family's
    // step. Returns whether it is now expanded.
    bool toggleStatistics();
    void setStatisticsStep(double step) { m_statisticsStep = step; }
    // A family's own threshold in place of 359.
    void setStatisticsCollapsedAbove(double height) { m_statisticsCollapsedAbove = height; }
    static QString statisticsToolTip(bool expanded); // "点击收起面板" / "点击查看更多数据"

    // ---- Families without a bottom pane (the HK and major-index page): the right column widens
    // the state strip by its own width instead of making it as wide as the bottom pane.
    void setStateStripFollowsBottomPane(bool follows) { m_stateStripFollowsBottomPane = follows; }

    // Web pages replacing the charts (changeFrameFromFK) and the charts coming back
    // (changeFrameFromGeGuZiLiao); each ends with changeRelativeNewsViewFrame. The right toggle
    // is hidden exactly while a web page is up, so entering again from a web page, or leaving
    // from a chart mode, does nothing.
    void enterWebMode();
    void leaveWebMode();
    // changeRelativeNewsViewFrame for the mode now selected. Not repeatable: a second call in a
    // web mode takes the switch bar's 26 again, so the mode switches go through the two above.
    void changeRelativeNewsViewFrame(bool webMode);

private:
    void swingRightColumn(); // moveRightColumn, then rightDeltaX changes sign

    PageContainerPaneFrames m_frames;
    PageContainerToggleFaces m_faces;
    double m_rightDeltaX;
    double m_statisticsStep = StatisticsStep;
    double m_statisticsCollapsedAbove = StatisticsCollapsedAbove;
    bool m_stateStripFollowsBottomPane = true;
};
