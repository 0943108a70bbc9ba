#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerPanes.h"

#include <gtest/gtest.h>

#include <ostream>

// PrintTo for the model's own types, so that a failing comparison shows the frames.
namespace {

void printPaneRect(std::ostream* out, const char* name, const QRectF& rect)
{
    *out << "\n  " << name << " (" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height()
         << ")";
}

} // namespace

void PrintTo(const PageContainerPaneFrames& frames, std::ostream* out)
{
    printPaneRect(out, "chartArea", frames.chartArea);
    printPaneRect(out, "chartSlot", frames.chartSlot);
    printPaneRect(out, "titleStrip", frames.titleStrip);
    printPaneRect(out, "stateStrip", frames.stateStrip);
    printPaneRect(out, "switchBar", frames.switchBar);
    printPaneRect(out, "bottomPane", frames.bottomPane);
    printPaneRect(out, "topBar", frames.topBar);
    printPaneRect(out, "rightColumn", frames.rightColumn);
    printPaneRect(out, "topSlot", frames.topSlot);
    printPaneRect(out, "bottomSlot", frames.bottomSlot);
    *out << "\n  titleStripHidden " << frames.titleStripHidden << ", stateStripHidden " << frames.stateStripHidden;
}

void PrintTo(const PageContainerToggleFaces& faces, std::ostream* out)
{
    *out << "right " << faces.rightToggleImage.toStdString() << (faces.rightToggleHidden ? " (hidden)" : "")
         << ", bottom " << faces.bottomToggleImage.toStdString() << ", left " << faces.leftToggleImage.toStdString()
         << ", saved right " << faces.savedRightToggleImage.toStdString() << ", saved bottom "
         << faces.savedBottomToggleImage.toStdString();
}

namespace {

// The right column's width: the container's slot that the holder fills.
constexpr double PaneRulesColumnWidth = 300;

// A 1000 x 700 page in the intraday mode: a 700-wide centre column and a 300-wide right column,
// the bottom pane open. The tick-list slot is narrower than the column on purpose.
PageContainerPaneFrames paneRulesStartFrames()
{
    PageContainerPaneFrames frames;
    frames.bottomPane = QRectF(0, 0, 700, 147);
    frames.switchBar = QRectF(0, 147, 700, 26);
    frames.stateStrip = QRectF(0, 173, 700, 23);
    frames.chartArea = QRectF(0, 196, 700, 470);
    frames.chartSlot = QRectF(0, 0, 700, 448);
    frames.titleStrip = QRectF(0, 448, 700, 22);
    frames.topBar = QRectF(0, 666, 700, 34);
    frames.rightColumn = QRectF(700, 0, 300, 700);
    frames.topSlot = QRectF(0, 340, 298, 360);
    frames.bottomSlot = QRectF(0, 0, 298, 340);
    return frames;
}

PageContainerToggleFaces paneRulesStartFaces()
{
    PageContainerToggleFaces faces;
    faces.rightToggleImage = QStringLiteral("switchright");
    faces.bottomToggleImage = QStringLiteral("switchdown");
    faces.leftToggleImage = QStringLiteral("switchleft");
    return faces;
}

PageContainerPanes paneRulesStartModel()
{
    return PageContainerPanes(paneRulesStartFrames(), paneRulesStartFaces(), PaneRulesColumnWidth);
}

// The centre column's panes all widened by the right column's 300 points, the column pushed out.
PageContainerPaneFrames paneRulesWithColumnHidden(PageContainerPaneFrames frames)
{
    for (QRectF* pane : {&frames.chartArea, &frames.topBar, &frames.switchBar, &frames.bottomPane})
        pane->setWidth(pane->width() + 300);
    frames.stateStrip.setWidth(frames.bottomPane.width());
    frames.rightColumn.moveLeft(1000);
    return frames;
}

// What the mode switches run around the model: a web page hides the title strip first; a chart
// mode shows its state strip and sets its title strip before the panes come back.
void paneRulesOpenWebPage(PageContainerPanes& panes)
{
    panes.setTitleStripHidden(true);
    panes.enterWebMode();
}

void paneRulesBackToIntraday(PageContainerPanes& panes)
{
    panes.setStateStripHidden(false);
    panes.setTitleStripHidden(false);
    panes.leaveWebMode();
}

} // namespace

TEST(PageContainerPanes, BottomToggleTwiceReturnsEveryFrame)
{
    PageContainerPanes panes = paneRulesStartModel();
    ASSERT_TRUE(panes.bottomPaneOpen());
    EXPECT_EQ(panes.bottomToggleToolTip(), QStringLiteral("收起底部栏"));

    panes.toggleBottomPane();
    PageContainerPaneFrames closed = paneRulesStartFrames();
    closed.chartArea = QRectF(0, 49, 700, 617);
    closed.stateStrip.moveTop(26);
    closed.switchBar.moveTop(0);
    closed.bottomPane.setHeight(0);
    EXPECT_EQ(panes.frames(), closed);
    EXPECT_FALSE(panes.bottomPaneOpen());
    EXPECT_EQ(panes.faces().bottomToggleImage, QStringLiteral("switchup"));
    EXPECT_EQ(panes.bottomToggleToolTip(), QStringLiteral("展开底部栏"));

    panes.toggleBottomPane();
    EXPECT_EQ(panes.frames(), paneRulesStartFrames());
    EXPECT_EQ(panes.faces(), paneRulesStartFaces());
}

TEST(PageContainerPanes, MissingBottomPaneOpensAt147)
{
    PageContainerPaneFrames frames = paneRulesStartFrames();
    frames.bottomPane = QRectF();
    PageContainerToggleFaces faces = paneRulesStartFaces();
    faces.bottomToggleImage = QStringLiteral("switchup");
    PageContainerPanes panes(frames, faces, PaneRulesColumnWidth);

    panes.toggleBottomPane();

    PageContainerPaneFrames opened = frames;
    opened.bottomPane = QRectF(0, 0, 0, 147);
    opened.chartArea = QRectF(0, 343, 700, 323);
    opened.stateStrip.moveTop(320);
    opened.switchBar.moveTop(294);
    EXPECT_EQ(panes.frames(), opened);
    EXPECT_EQ(panes.faces().bottomToggleImage, QStringLiteral("switchdown"));
}

TEST(PageContainerPanes, BottomToggleFaceFollowsThePaneAfterEveryCoreRule)
{
    PageContainerPanes panes = paneRulesStartModel();
    panes.changeFrameForRelativeNews(0, 26); // the pane keeps its 147
    EXPECT_EQ(panes.faces().bottomToggleImage, QStringLiteral("switchdown"));
    panes.changeFrameForRelativeNews(100, 0);
    EXPECT_EQ(panes.frames().bottomPane.height(), 47);
    EXPECT_EQ(panes.faces().bottomToggleImage, QStringLiteral("switchup"));
}

TEST(PageContainerPanes, RightToggleMovesTheSixFramesAndBack)
{
    PageContainerPanes panes = paneRulesStartModel();
    EXPECT_EQ(panes.rightDeltaX(), 300) << "the holder's slot, not the tick list's";
    EXPECT_EQ(panes.rightToggleToolTip(), QStringLiteral("收起右侧栏"));

    panes.toggleRightColumn();
    EXPECT_EQ(panes.frames(), paneRulesWithColumnHidden(paneRulesStartFrames()));
    EXPECT_EQ(panes.faces().rightToggleImage, QStringLiteral("switchleft"));
    EXPECT_EQ(panes.rightToggleToolTip(), QStringLiteral("展开右侧栏"));
    EXPECT_EQ(panes.rightDeltaX(), -300);

    panes.toggleRightColumn();
    EXPECT_EQ(panes.frames(), paneRulesStartFrames());
    EXPECT_EQ(panes.faces(), paneRulesStartFaces());
    EXPECT_EQ(panes.rightDeltaX(), 300);
}

TEST(PageContainerPanes, StateStripTakesTheBottomPanesOldWidthPlusTheDelta)
{
    PageContainerPaneFrames frames = paneRulesStartFrames();
    frames.stateStrip.setWidth(650);
    PageContainerPanes panes(frames, paneRulesStartFaces(), PaneRulesColumnWidth);

    panes.moveRightColumn();

    EXPECT_EQ(panes.frames().stateStrip.width(), 1000);
    EXPECT_EQ(panes.faces(), paneRulesStartFaces()) << "moving alone leaves the face";
    EXPECT_EQ(panes.rightDeltaX(), 300) << "moving alone keeps the delta";
}

TEST(PageContainerPanes, TogglesFlipTheirFaces)
{
    struct Case
    {
        const char* before;
        const char* rightAfter;
        const char* rightToolTip;
        const char* leftAfter;
        const char* leftToolTip;
    };
    const Case cases[] = {
        {"switchright", "switchleft", "展开右侧栏", "switchleft", "收起左侧栏"},
        {"switchleft", "switchright", "收起右侧栏", "switchright", "展开左侧栏"},
        {"", "switchright", "收起右侧栏", "switchleft", "收起左侧栏"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        PageContainerToggleFaces faces = paneRulesStartFaces();
        faces.rightToggleImage = QString::fromUtf8(c.before);
        faces.leftToggleImage = QString::fromUtf8(c.before);
        PageContainerPanes panes(paneRulesStartFrames(), faces, PaneRulesColumnWidth);

        panes.toggleRightColumn();
        panes.flipLeftToggle();

        EXPECT_EQ(panes.faces().rightToggleImage, QString::fromUtf8(c.rightAfter));
        EXPECT_EQ(panes.rightToggleToolTip(), QString::fromUtf8(c.rightToolTip));
        EXPECT_EQ(panes.faces().leftToggleImage, QString::fromUtf8(c.leftAfter));
        EXPECT_EQ(panes.leftToggleToolTip(), QString::fromUtf8(c.leftToolTip));
    }
}

TEST(PageContainerPanes, LeftToggleMovesNothing)
{
    PageContainerPanes panes = paneRulesStartModel();
    panes.flipLeftToggle();
    EXPECT_EQ(panes.frames(), paneRulesStartFrames());
    EXPECT_EQ(panes.rightDeltaX(), 300);
}

TEST(PageContainerPanes, HidingAStripGivesItsHeightToTheChart)
{
    PageContainerPanes panes = paneRulesStartModel();

    ASSERT_TRUE(panes.setTitleStripHidden(true));
    PageContainerPaneFrames expected = paneRulesStartFrames();
    expected.titleStrip = QRectF(0, 470, 700, 0);
    expected.chartSlot.setHeight(470);
    expected.titleStripHidden = true;
    EXPECT_EQ(panes.frames(), expected);

    ASSERT_TRUE(panes.setStateStripHidden(true));
    expected.stateStrip.setHeight(0);
    expected.chartArea = QRectF(0, 173, 700, 493);
    expected.stateStripHidden = true;
    EXPECT_EQ(panes.frames(), expected);
}

TEST(PageContainerPanes, StripAskedForItsOwnStateMovesNothing)
{
    struct Case
    {
        const char* name;
        bool (PageContainerPanes::*setHidden)(bool);
    };
    const Case cases[] = {
        {"title strip", &PageContainerPanes::setTitleStripHidden},
        {"state strip", &PageContainerPanes::setStateStripHidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageContainerPanes panes = paneRulesStartModel();
        EXPECT_FALSE((panes.*c.setHidden)(false)) << "shown at start";
        EXPECT_EQ(panes.frames(), paneRulesStartFrames());

        ASSERT_TRUE((panes.*c.setHidden)(true));
        const PageContainerPaneFrames hidden = panes.frames();
        EXPECT_FALSE((panes.*c.setHidden)(true));
        EXPECT_EQ(panes.frames(), hidden);

        ASSERT_TRUE((panes.*c.setHidden)(false));
        EXPECT_EQ(panes.frames(), paneRulesStartFrames());
    }
}

TEST(PageContainerPanes, StatisticsCollapseAbove359AndExpandOtherwiseByTheFamilysStep)
{
    struct Case
    {
        double step; // 0: the model's own
        double topHeight;
        double topAfter;
        double topOriginAfter;
        double bottomAfter;
        bool expanded;
        const char* toolTip;
    };
    const Case cases[] = {
        {0, 360, 246, 454, 454, false, "点击查看更多数据"},
        {0, 359, 473, 227, 227, true, "点击收起面板"},
        {76, 360, 284, 416, 416, false, "点击查看更多数据"},
        {76, 359, 435, 265, 265, true, "点击收起面板"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topHeight << " step " << c.step);
        PageContainerPaneFrames frames = paneRulesStartFrames();
        frames.topSlot = QRectF(0, 700 - c.topHeight, 298, c.topHeight);
        frames.bottomSlot = QRectF(0, 0, 298, 700 - c.topHeight);
        PageContainerPanes panes(frames, paneRulesStartFaces(), PaneRulesColumnWidth);
        if (c.step)
            panes.setStatisticsStep(c.step);

        EXPECT_EQ(panes.toggleStatistics(), c.expanded);

        PageContainerPaneFrames expected = frames;
        expected.topSlot = QRectF(0, c.topOriginAfter, 298, c.topAfter);
        expected.bottomSlot.setHeight(c.bottomAfter);
        EXPECT_EQ(panes.frames(), expected);
        EXPECT_EQ(PageContainerPanes::statisticsToolTip(c.expanded), QString::fromUtf8(c.toolTip));
    }
}

TEST(PageContainerPanes, WebPageFromIntradayGetsTheWholeCentreColumn)
{
    PageContainerPanes panes = paneRulesStartModel();

    paneRulesOpenWebPage(panes);

    const PageContainerPaneFrames& frames = panes.frames();
    EXPECT_EQ(frames.chartArea, QRectF(0, 0, 1000, 666));
    EXPECT_TRUE(frames.stateStripHidden);
    EXPECT_EQ(frames.stateStrip.height(), 0);
    EXPECT_EQ(frames.switchBar, QRectF(0, -26, 1000, 26)) << "pushed below the visible area";
    EXPECT_EQ(frames.bottomPane, QRectF(0, 0, 1000, 0));
    EXPECT_EQ(frames.rightColumn.x(), 1000);
    EXPECT_EQ(panes.rightDeltaX(), -300);

    PageContainerToggleFaces faces = paneRulesStartFaces();
    faces.rightToggleHidden = true;
    faces.rightToggleImage = QStringLiteral("switchleft");
    faces.bottomToggleImage = QStringLiteral("switchup");
    faces.savedRightToggleImage = QStringLiteral("switchright");
    faces.savedBottomToggleImage = QStringLiteral("switchdown");
    EXPECT_EQ(panes.faces(), faces);
}

TEST(PageContainerPanes, ChartsComingBackRestoreThePanesAsTheyWere)
{
    struct Case
    {
        const char* name;
        bool closeBottomPane;
        bool hideRightColumn;
    };
    const Case cases[] = {
        {"pane open, column shown", false, false},
        {"pane closed, column shown", true, false},
        {"pane open, column hidden by the user", false, true},
        {"pane closed, column hidden by the user", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageContainerPanes panes = paneRulesStartModel();
        if (c.closeBottomPane)
            panes.toggleBottomPane();
        if (c.hideRightColumn)
            panes.toggleRightColumn();
        const PageContainerPaneFrames before = panes.frames();
        const PageContainerToggleFaces facesBefore = panes.faces();
        const double deltaBefore = panes.rightDeltaX();

        paneRulesOpenWebPage(panes);
        EXPECT_EQ(panes.frames().chartArea, QRectF(0, 0, 1000, 666)) << "the same room whatever was open";
        EXPECT_TRUE(panes.faces().rightToggleHidden);
        EXPECT_EQ(panes.faces().rightToggleImage, QStringLiteral("switchleft"));

        paneRulesBackToIntraday(panes);
        EXPECT_EQ(panes.frames(), before);
        EXPECT_FALSE(panes.faces().rightToggleHidden);
        EXPECT_EQ(panes.faces().rightToggleImage, facesBefore.rightToggleImage);
        EXPECT_EQ(panes.faces().bottomToggleImage, facesBefore.bottomToggleImage);
        EXPECT_EQ(panes.rightDeltaX(), deltaBefore);
    }
}

TEST(PageContainerPanes, RightColumnHiddenBeforeTheWebPageStaysHidden)
{
    PageContainerPanes panes = paneRulesStartModel();
    panes.toggleRightColumn();

    paneRulesOpenWebPage(panes);
    EXPECT_EQ(panes.frames().rightColumn.x(), 1000) << "not pushed a second time";
    paneRulesBackToIntraday(panes);

    EXPECT_EQ(panes.frames(), paneRulesWithColumnHidden(paneRulesStartFrames()));
    EXPECT_FALSE(panes.faces().rightToggleHidden);
    EXPECT_EQ(panes.faces().rightToggleImage, QStringLiteral("switchleft"));
    EXPECT_EQ(panes.rightToggleToolTip(), QStringLiteral("展开右侧栏"));
}

TEST(PageContainerPanes, MovingBetweenWebPagesChangesNoPane)
{
    PageContainerPanes panes = paneRulesStartModel();
    paneRulesOpenWebPage(panes);
    const PageContainerPaneFrames frames = panes.frames();
    const PageContainerToggleFaces faces = panes.faces();

    paneRulesOpenWebPage(panes); // the other page: the title strip is already hidden, the toggle too

    EXPECT_EQ(panes.frames(), frames);
    EXPECT_EQ(panes.faces(), faces);
}

TEST(PageContainerPanes, MovingBetweenChartModesChangesNoPane)
{
    PageContainerPanes panes = paneRulesStartModel();
    panes.setTitleStripHidden(true); // candlestick
    const PageContainerPaneFrames candlestick = panes.frames();

    panes.leaveWebMode();

    EXPECT_EQ(panes.frames(), candlestick);
    EXPECT_EQ(panes.faces(), paneRulesStartFaces());
}

TEST(PageContainerPanes, CandlestickModeComesBackWithoutItsTitleStrip)
{
    PageContainerPanes panes = paneRulesStartModel();
    panes.setTitleStripHidden(true);
    const PageContainerPaneFrames candlestick = panes.frames();

    paneRulesOpenWebPage(panes);
    panes.setStateStripHidden(false);
    panes.setTitleStripHidden(true);
    panes.leaveWebMode();

    EXPECT_EQ(panes.frames(), candlestick);
}
