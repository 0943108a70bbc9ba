/*
 * Tests the custom button family by rendering widgets to images and driving real mouse events,
 * then checking the state getters and sampled pixel colours. The Stage fixture puts one button in
 * a shown window, so hover and leave moves really cross the button's edge. giveColours gives each
 * background and text state its own colour, so a state mix-up shows up as a wrong colour. The
 * tests cover title drawing, selection, tracking, pressed colours, border precedence, rounded
 * corners, the caption strip, focus and title style. They also cover the menu button, the two-part
 * button and the highlight image button.
 */
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVButtonTitleStyle.h"
#include "GUI_Layer/AppKit/QVHighlightImageButton.h"
#include "GUI_Layer/AppKit/QVMenuButton.h"
#include "GUI_Layer/AppKit/QVTwoButton.h"

#include "InputAtRest.h"
#include "WidgetPixels.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// The six colours differ from each other, so one sampled pixel or colour getter is enough to tell
// which state a button is painting.
const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);
const QColor Green(0, 160, 0);
const QColor Grey(90, 90, 90);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// A shown window with one button in it, so that the mouse can reach the button; the pointer
// starts outside it.
template <typename Button>
struct Stage
{
    // Declared before the window, so it is built before the window and destroyed after it.
    InputAtRest input;
    QWidget window;
    // Initialised after window because it is declared after it, so the parent pointer refers to a
    // constructed widget. The window owns the button and deletes it.
    Button* button = new Button(&window);

    Stage()
    {
        window.resize(200, 100);
        // In window coordinates the button covers x 20..139 and y 20..59.
        button->setGeometry(20, 20, 120, 40);
        window.show();
        // Mouse moves only reach a widget that is on screen, so every Stage test first waits for
        // the window to be exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Renders the button once and discards the image, so the button has painted before any hover
    // test.
    void paint() { snapshot(*button); }
    // (60, 20) is in button coordinates, well inside the 120x40 button.
    void hover() { QTest::mouseMove(button, QPoint(60, 20)); }
    // (190, 90) is in window coordinates, inside the 200x100 window but past the button's right
    // edge at x 139, so the pointer leaves the button.
    void leave() { QTest::mouseMove(&window, QPoint(190, 90)); }
};

void giveColours(QVButton* button)
{
    button->setBackgroundColor(White);
    button->setBackgroundColorMouseEntered(Yellow);
    button->setBackgroundColorSelected(Green);
    button->setBackgroundColorMouseDown(Grey);
    button->setTextColorDefault(Qt::black);
    button->setTextColorMouseEntered(Blue);
    button->setTextColorSelected(White);
    button->setTextColorMouseDown(Red);
}

// Counts pixels whose HSL lightness is below 100 on the 0..255 scale. A white background has
// lightness 255 and black text has 0, so the count measures how much drawn text there is.
int darkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    return count;
}

// Each call makes a new 16x16 single-colour pixmap, so two icons can be told apart by their
// cacheKey.
QIcon solidIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

// With only a white background set, not one pixel is dark, so no title is drawn. Once the default
// text colour is black, more than 20 dark pixels appear.
TEST(QVButton, TitleIsDrawnOnlyWithADefaultTextColour)
{
    QVButton button;
    button.resize(120, 40);
    button.setText(QStringLiteral("WWWW"));
    button.setBackgroundColor(White);
    EXPECT_EQ(darkPixels(snapshot(button)), 0);

    button.setTextColorDefault(Qt::black);
    EXPECT_GT(darkPixels(snapshot(button)), 20);
}

TEST(QVButton, WithoutColoursItIsTransparent)
{
    QVButton button;
    button.resize(60, 30);
    button.setText(QStringLiteral("A"));
    // With no background colour set, the centre pixel (30, 15) keeps alpha 0.
    EXPECT_EQ(pixelAt(snapshot(button), 30, 15).alpha(), 0);
}

// Without setCanBeSelected(true), setIsSelected(true) is ignored: the state stays false and the
// painted background stays the normal White.
TEST(QVButton, CannotBeSelectedKeepsStateAndColours)
{
    QVButton button;
    giveColours(&button);
    button.resize(60, 30);
    snapshot(button);

    button.setIsSelected(true);

    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(button.currentBackgroundColor(), White);
    EXPECT_EQ(pixelAt(snapshot(button), 5, 5), White);
}

// No window is needed here: the current colour getters follow the selected state directly.
// Green/White when selected, White/black when not.
TEST(QVButton, SelectionAppliesSelectedAndNormalColours)
{
    QVButton button;
    giveColours(&button);
    button.setCanBeSelected(true);

    button.setIsSelected(true);
    EXPECT_EQ(button.currentBackgroundColor(), Green);
    EXPECT_EQ(button.currentTextColor(), White);
    button.setIsSelected(false);
    EXPECT_EQ(button.currentBackgroundColor(), White);
    EXPECT_EQ(button.currentTextColor(), QColor(Qt::black));
}

// Hover colours apply only after setShouldTracking(true). Entering gives Yellow, both from the
// getter and painted at (3, 3), and leaving restores White.
TEST(QVButton, HoverFollowsTheMouseOnceTracking)
{
    Stage<QVButton> stage;
    giveColours(stage.button);
    stage.button->setShouldTracking(true);
    stage.paint();

    stage.hover();
    EXPECT_EQ(stage.button->currentBackgroundColor(), Yellow);
    EXPECT_EQ(pixelAt(snapshot(*stage.button), 3, 3), Yellow);
    stage.leave();
    EXPECT_EQ(stage.button->currentBackgroundColor(), White);
}

// Without tracking, neither entering nor leaving changes the background.
TEST(QVButton, HoverChangesNothingWithoutTracking)
{
    Stage<QVButton> stage;
    giveColours(stage.button);
    stage.paint();

    stage.hover();
    EXPECT_EQ(stage.button->currentBackgroundColor(), White);
    stage.leave();
    EXPECT_EQ(stage.button->currentBackgroundColor(), White);
}

TEST(QVButton, SelectedButtonKeepsItsColoursWhenTheMouseLeaves)
{
    Stage<QVButton> stage;
    giveColours(stage.button);
    stage.button->setCanBeSelected(true);
    stage.button->setShouldTracking(true);
    // A click selects the button through this connection. The test then checks that leaving
    // afterwards keeps Green/White instead of going back to the normal colours.
    QObject::connect(stage.button, &QAbstractButton::clicked, stage.button,
                     [&] { stage.button->setIsSelected(true); });
    stage.paint();

    stage.hover();
    QTest::mouseClick(stage.button, Qt::LeftButton, {}, QPoint(60, 20));
    stage.leave();

    EXPECT_TRUE(stage.button->isSelected());
    EXPECT_EQ(stage.button->currentBackgroundColor(), Green);
    EXPECT_EQ(stage.button->currentTextColor(), White);
}

// A press shows the mouse-down pair, Grey/Red. After the release exactly one click is emitted, the
// background is back to White, and the text stays Red.
TEST(QVButton, ReleaseRestoresTheBackgroundButNotTheTextColour)
{
    Stage<QVButton> stage;
    giveColours(stage.button);
    QSignalSpy clicks(stage.button, &QAbstractButton::clicked);

    QTest::mousePress(stage.button, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(stage.button->currentBackgroundColor(), Grey);
    EXPECT_EQ(stage.button->currentTextColor(), Red);
    QTest::mouseRelease(stage.button, Qt::LeftButton, {}, QPoint(60, 20));

    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(stage.button->currentBackgroundColor(), White);
    EXPECT_EQ(stage.button->currentTextColor(), Red);
}

// Only the top edge is enabled. It is painted Red across its width (x 1, 30, 58), even though the
// general border colour is Blue. The bottom colour Green is never painted, because the bottom row
// (y 29 of 30), the left column and the right column all stay transparent.
TEST(QVButton, EdgeColourWinsOverTheBorderColour)
{
    QVButton button;
    button.resize(60, 30);
    button.setTopBorder(true);
    button.setTopBorderColor(Red);
    button.setBottomBorderColor(Green);
    button.setBorderColor(Blue);
    button.setBorderWidth(2);

    const QImage image = snapshot(button);

    for (int x : {1, 30, 58})
        EXPECT_EQ(pixelAt(image, x, 0), Red) << x;
    EXPECT_EQ(pixelAt(image, 30, 29).alpha(), 0);
    EXPECT_EQ(pixelAt(image, 0, 15).alpha(), 0);
    EXPECT_EQ(pixelAt(image, 59, 15).alpha(), 0);
}

// With setAllBorder, all four edge midpoints are Blue. The Red top colour is ignored in this mode.
TEST(QVButton, AllBorderUsesTheBorderColourEverywhere)
{
    QVButton button;
    button.resize(60, 30);
    button.setAllBorder(true);
    button.setTopBorderColor(Red);
    button.setBorderColor(Blue);
    button.setBorderWidth(2);

    const QImage image = snapshot(button);

    EXPECT_EQ(pixelAt(image, 30, 0), Blue);
    EXPECT_EQ(pixelAt(image, 30, 29), Blue);
    EXPECT_EQ(pixelAt(image, 0, 15), Blue);
    EXPECT_EQ(pixelAt(image, 59, 15), Blue);
}

// Without a radius, the corner pixel (0, 0) belongs to the 2-pixel Blue border and the centre is
// the Red fill. With radius 18, the four extreme corners and (3, 3) fall outside the rounded shape
// and stay transparent. The centre is still Red and the top middle is still Blue border.
TEST(QVButton, CornerRadiusRoundsTheFillAndClipsTheEdges)
{
    QVButton button;
    button.resize(120, 40);
    button.setBackgroundColor(Red);
    button.setAllBorder(true);
    button.setBorderColor(Blue);
    button.setBorderWidth(2);

    const QImage square = snapshot(button);
    EXPECT_EQ(pixelAt(square, 0, 0), Blue);
    EXPECT_EQ(pixelAt(square, 60, 20), Red);

    button.setCornerRadius(18);
    const QImage rounded = snapshot(button);
    for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 39), QPoint(119, 39), QPoint(3, 3)})
        EXPECT_EQ(pixelAt(rounded, corner.x(), corner.y()).alpha(), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(pixelAt(rounded, 60, 20), Red);
    EXPECT_EQ(pixelAt(rounded, 60, 0), Blue);
}

// Setting an image title creates a caption label on the bottom 20 of the 60 pixels (y 40..59).
// Inside the strip, (2, 58) shows the fill colour (30, 50, 65). Above it, (2, 10) stays
// transparent.
TEST(QVButton, CaptionStripAlongTheBottom)
{
    QVButton button;
    button.resize(80, 60);
    button.setImageTitle(QStringLiteral("Market"));
    button.setImageTitleColor(White);

    ASSERT_NE(button.imageTitleTF(), nullptr);
    EXPECT_EQ(button.imageTitleTF()->geometry(), QRect(0, 40, 80, 20));
    EXPECT_EQ(pixelAt(snapshot(button), 2, 58), QColor(30, 50, 65));
    EXPECT_EQ(pixelAt(snapshot(button), 2, 10).alpha(), 0);
}

// Like the platform's buttons it never takes the keyboard focus, neither by a click nor when the
// focused view goes: the window's own key handling (arrows, Space, Return) keeps the keys.
TEST(QVButton, NeverTakesTheKeyboardFocus)
{
    // The line edit holds focus first. A click on the button still emits one clicked signal, yet
    // focus stays with the field. Hiding the field then must not pass focus to the button.
    QWidget window;
    window.resize(200, 100);
    auto* field = new QLineEdit(&window);
    auto* button = new QVButton(&window);
    button->setGeometry(0, 40, 80, 30);
    window.show();
    window.activateWindow();
    field->setFocus();
    QSignalSpy clicks(button, &QVButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(window.focusWidget(), field);
    field->hide();
    EXPECT_NE(window.focusWidget(), button);
}

// The static helpers store the title attributes on the button, and of() reads them back. The
// underline colour is never set and comes back black. The text colour also lands in the palette's
// ButtonText role.
TEST(QVButtonTitleStyle, AttributesAreKeptAndUnderlineDefaultsToBlack)
{
    QVButton button;
    QFont font;
    font.setPixelSize(13);
    QVButtonTitleStyle::setTextColor(&button, Red);
    QVButtonTitleStyle::setTextFont(&button, font);
    QVButtonTitleStyle::setTextUnderLine(&button, 1);
    QVButtonTitleStyle::setTextShadow(&button, Grey);

    const QVButtonTitleStyle style = QVButtonTitleStyle::of(&button);

    EXPECT_EQ(style.textColor, Red);
    EXPECT_EQ(style.font, font);
    EXPECT_EQ(style.underlineStyle, 1);
    EXPECT_EQ(style.underlineColor, QColor(Qt::black));
    EXPECT_EQ(style.shadowColor, Grey);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), Red);
}

// setMenus gets a list that mixes two action pointers with a plain string. Only the actions end up
// in the menu, in list order.
TEST(QVMenuButton, PopsUpAMenuOfItsActionsBelowItself)
{
    Stage<QVMenuButton> stage;
    QAction first(QStringLiteral("Stocks"));
    QAction second(QStringLiteral("Funds"));
    stage.button->setMenus({QVariant::fromValue(&first), QStringLiteral("not an item"), QVariant::fromValue(&second)});

    QTest::mouseClick(stage.button, Qt::LeftButton, {}, QPoint(10, 10));

    QMenu* menu = stage.button->poppedUpMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions(), (QList<QAction*>{&first, &second}));
    const QPoint corner = stage.button->mapToGlobal(QPoint(0, stage.button->height()));
    // The menu is expected at the button's global bottom-left corner, offset by about (1, 4), with
    // a tolerance of one pixel.
    EXPECT_NEAR(menu->pos().x(), corner.x() + 1, 1);
    EXPECT_NEAR(menu->pos().y(), corner.y() + 4, 1);
    // Closing the popup keeps it from outliving the stack actions it shows.
    menu->close();
}

// A list with no action pointers creates no menu, so a press only emits clicked.
TEST(QVMenuButton, WithoutActionsAPressOnlyClicks)
{
    Stage<QVMenuButton> stage;
    QSignalSpy clicks(stage.button, &QAbstractButton::clicked);
    stage.button->setMenus({QStringLiteral("only text")});

    QTest::mouseClick(stage.button, Qt::LeftButton, {}, QPoint(10, 10));

    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(stage.button->poppedUpMenu(), nullptr);
}

// setIsSelected(false) on the two-part control, before any selected background has been set,
// leaves the left button's selection untouched.
TEST(QVTwoButton, DeselectingBeforeAnyBackgroundLeavesTheLeftButton)
{
    QVTwoButton two;
    two.resize(120, 28);
    two.initLeftButton();
    two.initRightButton();
    two.leftButton()->setIsSelected(true);

    two.setIsSelected(false);

    EXPECT_TRUE(two.leftButton()->isSelected());
    EXPECT_FALSE(two.isSelected());
}

// Once a selected background is set, selecting paints the box Green and selects the left button.
// Deselecting makes the box transparent and deselects the left button.
TEST(QVTwoButton, SelectionColoursTheBoxAndSelectsTheLeftButton)
{
    QVTwoButton two;
    two.resize(120, 28);
    two.setBackgroundColorSelected(Green);
    two.initLeftButton();
    two.initRightButton();
    two.setTitleOnLeft(QStringLiteral("A shares"));

    two.setIsSelected(true);
    EXPECT_EQ(two.backgroundColor(), Green);
    EXPECT_TRUE(two.leftButton()->isSelected());
    EXPECT_EQ(two.leftButton()->text(), QStringLiteral("A shares"));
    // The layout leaves a 4-pixel inset at the sides and 2 at the top and bottom of the 120x28
    // box. The left part spans x 4..95, the right part x 96..115, and 116 + 4 = 120.
    EXPECT_EQ(two.leftButton()->geometry(), QRect(4, 2, 92, 24));
    EXPECT_EQ(two.rightButton()->geometry(), QRect(96, 2, 20, 24));

    two.setIsSelected(false);
    EXPECT_EQ(two.backgroundColor(), QColor(Qt::transparent));
    EXPECT_FALSE(two.leftButton()->isSelected());
}

// Hovering swaps the shown icon for the alternate one, and leaving swaps it back. Comparing
// cacheKey checks which QIcon is set, not what it looks like.
TEST(QVHighlightImageButton, ShowsItsAlternateImageWhileHovered)
{
    Stage<QVHighlightImageButton> stage;
    const QIcon normal = solidIcon(Red);
    const QIcon alternate = solidIcon(Blue);
    stage.button->setImage(normal);
    stage.button->setAlternateImage(alternate);
    stage.button->setMouseMoveInHighlight(true);
    stage.paint();

    stage.hover();
    EXPECT_EQ(stage.button->image().cacheKey(), alternate.cacheKey());
    stage.leave();
    EXPECT_EQ(stage.button->image().cacheKey(), normal.cacheKey());
}

// With no alternate image, hovering keeps the normal icon.
TEST(QVHighlightImageButton, WithoutAnAlternateImageKeepsItsImage)
{
    Stage<QVHighlightImageButton> stage;
    const QIcon normal = solidIcon(Red);
    stage.button->setImage(normal);
    stage.button->setMouseMoveInHighlight(true);
    stage.paint();

    stage.hover();
    EXPECT_EQ(stage.button->image().cacheKey(), normal.cacheKey());
}
