/*
 * Checks how the shared QVThemeManager switches between white and black themes: which of the two
 * theme notifications it posts through NotificationCenter, and how it recolours QVTableView
 * instances nested inside a window. It also covers a table's night and normal colour fallbacks and
 * the QVColorTable conversions. The manager is process-wide, so each test starts with a FreshTheme
 * that resets it before and after the test. Pixels are read from the table's viewport to see which
 * colour is painted.
 */
#include "GUI_Layer/AppKit/QVColorTable.h"
#include "GUI_Layer/AppKit/QVTableView.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/AppKit/QVThemeUtility.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include "NotificationSpy.h"
#include "WidgetPixels.h"

#include <gtest/gtest.h>

namespace {

// Three distinct colours, so a sampled pixel tells whether the normal, night or directly set
// colour is painted.
const QColor Normal(250, 250, 240);
const QColor Night(20, 24, 30);
const QColor Present(120, 0, 120);

// Q_OBJECT gives the subclass its own meta-object, which needs the moc include at the end of the
// file.
class DerivedTable : public QVTableView
{
    Q_OBJECT
};

// The shared manager as a fresh process has it, put back when the test ends; and a
// spy on its posts.
class FreshTheme
{
public:
    FreshTheme() { reset(); }
    ~FreshTheme() { reset(); }

    // Listens only for the two theme notifications; names() returns them in the order they were
    // posted.
    NotificationSpy spy{NotificationCenter::sharedInstance(),
                        {AppNotification::QVThemeTypeWhiteNotification, AppNotification::QVThemeTypeBlackNotification}};

private:
    // Not a second login and the white type together count as the fresh-process state the tests
    // start from.
    static void reset()
    {
        QVThemeManager& manager = QVThemeManager::sharedInstance();
        manager.setIsSecondLogin(false);
        manager.setThemeType(QVThemeManager::White);
    }
};

// A window holding a themed table as a grandchild, as pages hold theirs.
struct ThemedWindow
{
    QWidget window;
    QVTableView* table;

    explicit ThemedWindow(bool derived = false)
    {
        auto* page = new QWidget(&window);
        // The table's parent is a page, not the window, so recolouring has to reach grandchildren.
        table = derived ? new DerivedTable : new QVTableView;
        table->setParent(page);
        table->setNormalBackgroundColor(Normal);
        table->setNightBackgroundColor(Night);
        // Set last, so it is what shows until a theme change replaces it.
        table->setBackgroundColor(Present);
        window.resize(200, 120);
        page->resize(200, 120);
        table->resize(200, 120);
    }

    // Samples the middle of the 200 by 120 table.
    QColor shown() { return pixelAt(snapshot(*table->viewport()), 100, 60); }
};

} // namespace

TEST(QVThemeManager, WhiteOnAFreshProcessPostsAndWalksNothing)
{
    FreshTheme fresh;
    NotificationSpy& spy = fresh.spy;
    ThemedWindow themed;

    QVThemeManager::changeThemeToWhiteTheme();

    // White while already white posts nothing and leaves the present colour in place; type 0 is
    // white.
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(themed.shown(), Present);
    EXPECT_EQ(QVThemeManager::currentThemeType(), 0u);
}

TEST(QVThemeManager, BlackThenWhitePostAndRecolourPlainTables)
{
    FreshTheme fresh;
    NotificationSpy& spy = fresh.spy;
    ThemedWindow themed;

    QVThemeManager::changeThemeToBlackTheme();
    // Black paints the night colour and the later white paints the normal colour, so the colour
    // set directly is not restored after the round trip.
    EXPECT_EQ(themed.shown(), Night);
    QVThemeManager::changeThemeToWhiteTheme();
    EXPECT_EQ(themed.shown(), Normal);

    EXPECT_EQ(spy.names(), (QStringList{AppNotification::QVThemeTypeBlackNotification,
                                        AppNotification::QVThemeTypeWhiteNotification}));
    // The white notification carries no object.
    EXPECT_FALSE(spy.lastObject(AppNotification::QVThemeTypeWhiteNotification).isValid());
}

TEST(QVThemeManager, SecondBlackPostsOnlyAfterSecondLogin)
{
    FreshTheme fresh;
    NotificationSpy& spy = fresh.spy;
    QVThemeManager::changeThemeToBlackTheme();
    QVThemeManager::changeThemeToBlackTheme();
    // A second black while already black posts nothing more.
    EXPECT_EQ(spy.count(AppNotification::QVThemeTypeBlackNotification), 1);

    // The second-login flag allows one more black post, and that post clears the flag again.
    QVThemeManager::sharedInstance().setIsSecondLogin(true);
    QVThemeManager::changeThemeToBlackTheme();
    EXPECT_EQ(spy.count(AppNotification::QVThemeTypeBlackNotification), 2);
    EXPECT_FALSE(QVThemeManager::sharedInstance().isSecondLogin());
}

TEST(QVThemeManager, UnknownThemeIsStoredSilentlyAndTablesTakeTheirNormalColour)
{
    FreshTheme fresh;
    NotificationSpy& spy = fresh.spy;
    ThemedWindow themed;

    // A type that is neither white nor black is stored without a post, and tables fall back to
    // their normal colour.
    QVThemeManager::sharedInstance().setThemeType(2);

    EXPECT_EQ(QVThemeManager::currentThemeType(), 2u);
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(themed.shown(), Normal);
}

TEST(QVTableView, SubclassOfTheTableIsUntouched)
{
    FreshTheme fresh;
    ThemedWindow themed(true);

    QVThemeManager::changeThemeToBlackTheme();

    // The subclass keeps its present colour through a black switch.
    EXPECT_EQ(themed.shown(), Present);
    EXPECT_FALSE(QVThemeUtility::shouldChangeTheme(themed.table));
}

TEST(QVTableView, PlainTableIsRegisteredBeforeMain)
{
    FreshTheme fresh;
    // The class name is already registered when the test begins, before any table exists.
    EXPECT_TRUE(QVThemeManager::sharedInstance().responseClasses().contains(QStringLiteral("QVTableView")));
    QVTableView table;
    EXPECT_TRUE(QVThemeUtility::shouldChangeTheme(&table));
    // A null widget is never themed.
    EXPECT_FALSE(QVThemeUtility::shouldChangeTheme(nullptr));
}

TEST(QVTableView, NightColourFallsBackToNormalThenTransparent)
{
    FreshTheme fresh;
    QVTableView table;
    // The night colour falls back from unset (transparent) to the normal colour, and an explicit
    // night colour overrides both.
    EXPECT_EQ(table.nightBackgroundColor(), QColor(Qt::transparent));
    table.setNormalBackgroundColor(Normal);
    EXPECT_EQ(table.nightBackgroundColor(), Normal);
    table.setNightBackgroundColor(Night);
    EXPECT_EQ(table.nightBackgroundColor(), Night);
}

TEST(QVTableView, NightColourShowsAtOnceOnlyWhileBlack)
{
    FreshTheme fresh;
    QVTableView table;
    table.setBackgroundColor(Present);
    table.setNightBackgroundColor(Night);
    // Setting a night colour while white does not change what is shown.
    EXPECT_EQ(table.backgroundColor(), Present);

    QVThemeManager::changeThemeToBlackTheme();
    table.setNightBackgroundColor(QColor(1, 2, 3));
    // While black, a new night colour applies at once.
    EXPECT_EQ(table.backgroundColor(), QColor(1, 2, 3));

    // saveNormalColor copies the current background into the normal colour.
    table.saveNormalColor();
    EXPECT_EQ(table.normalBackgroundColor(), QColor(1, 2, 3));
}

TEST(QVColorTable, IndexAndIntConversions)
{
    const std::pair<qint32, quint32> indices[] = {{0, 0x000000}, {4, 0x5454FF}, {15, 0x000000},
                                                  {10, 0xFF0000}, {16, 0}, {-1, 0}};
    // Indices 16 and -1 fall outside the table and give 0.
    for (const auto& [index, rgb] : indices)
        EXPECT_EQ(QVColorTable::colorWithIndex(index), rgb) << index;

    EXPECT_EQ(QVColorTable::colorWithInt(0x5454FF), QColor(0x54, 0x54, 0xFF));
    // The top byte of the int is ignored, so 0xFF123456 gives the same colour as 0x123456.
    EXPECT_EQ(QVColorTable::colorWithInt(0xFF123456), QColor(0x12, 0x34, 0x56));
}

#include "QVThemeManagerTest.moc"
