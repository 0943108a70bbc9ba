/*
 * Drives the K-line settings window controller through its two panes. Type 0 shows
 * KLineMASettingVC and type 1 shows KLineVOLMASettingVC. The controller works over a settings
 * manager, a notification centre and an OpenModalRunner that records modal runs. SettingWindow
 * passes these in one dependency struct and attaches a RecordingKLineSettingDelegate kept in an
 * optional, so a test can destroy it while the controller lives on. The tests cover swapping and
 * resizing panes, reusing a pane, ignored types, delegate reports and their loss, and how a modal
 * run ends.
 */
#include "GUI_Layer/WindowController/QVKLineSettingWindowController.h"

#include "GUI_Layer/AppKit/IntStepper.h"
#include "GUI_Layer/ViewController/KLineMASettingViewController.h"
#include "GUI_Layer/ViewController/KLineVOLMASettingViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WindowCloseNotifier.h"
#include "Public/KLineSettingEntity.h"
#include "Public/KLineSettingManager.h"

#include "OpenModalRunner.h"
#include "RecordingKLineSettingDelegate.h"
#include "TemporaryDocuments.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

using Report = RecordingKLineSettingDelegate::Report;

// A settings window over a settings file, a notification centre and a modal run of its own,
// reporting to a recording delegate.
struct SettingWindow
{
    // The body runs after every member is built, so the delegate exists when its address is handed
    // over.
    SettingWindow() { controller.setKLineSettingDelegate(&*delegate); }

    QDialog& window() { return *controller.dialog(); }
    QList<QWidget*> shownPanes() const
    {
        return controller.contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }

    // Declared before settings, so it is in place when the manager is built from its default file
    // name.
    TemporaryDocuments documents;
    KLineSettingManager settings{KLineSettingManager::defaultFileName()};
    NotificationCenter center;
    OpenModalRunner runner;
    // Built in place. The reset() in a test destroys the delegate while the controller still
    // points at it.
    std::optional<RecordingKLineSettingDelegate> delegate{std::in_place};
    // Declared last, so the runner, settings and centre it is given are built before it and
    // destroyed after it.
    QVKLineSettingWindowController controller{{&runner, &settings, &center}};
};

// Replaces the whole text and presses Return, which commits the edit the way a user would.
void commit(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

TEST(QVKLineSettingWindowController, OpeningTheVolumePaneAfterThePricePaneSwapsPaneTitleAndSize)
{
    SettingWindow w;
    w.controller.setIndexSettingType(0);
    QWidget* price = w.controller.KLineMASettingVC()->view();
    EXPECT_EQ(w.window().windowTitle(), "K线均线用法与设置");
    EXPECT_EQ(w.shownPanes(), QList<QWidget*>{price});
    // The window is the pane's height plus 22 pixels for the bottom strip with the Escape button,
    // and the pane fills the content view.
    EXPECT_EQ(w.window().size(), price->size() + QSize(0, 22));
    EXPECT_EQ(price->geometry(), w.controller.contentView()->rect());
    const QPoint lowerLeft = w.window().geometry().bottomLeft();

    w.controller.setIndexSettingType(1);
    QWidget* volume = w.controller.KLineVOLMASettingVC()->view();
    EXPECT_EQ(w.controller.mySettingType(), 1u);
    EXPECT_EQ(w.window().windowTitle(), "VOL成交量用法与设置");
    EXPECT_EQ(w.shownPanes(), QList<QWidget*>{volume});
    // The MA pane is detached when the VOL pane takes its place. The resized window keeps its
    // bottom-left corner, so the top edge moves.
    EXPECT_FALSE(price->parentWidget());
    ASSERT_NE(volume->height(), price->height());
    EXPECT_EQ(w.window().size(), volume->size() + QSize(0, 22));
    EXPECT_EQ(w.window().geometry().bottomLeft(), lowerLeft);
    // The pane above, the strip with the Escape button below.
    EXPECT_EQ(w.controller.contentView()->geometry(), QRect(QPoint(0, 0), volume->size()));
    EXPECT_GE(w.controller.escButton()->geometry().top(), volume->height());
}

// Reopening type 0 keeps the same pane object but reloads it. A value of 9, written straight into
// the settings entity, shows in field 0. The VOL pane is never created.
TEST(QVKLineSettingWindowController, OpeningTheSameTypeAgainKeepsItsPaneAndReloadsIt)
{
    SettingWindow w;
    w.controller.setIndexSettingType(0);
    KLineMASettingViewController* pane = w.controller.KLineMASettingVC();
    w.settings.getKLineSettingEntity()->kLineOHLCMASettingMDic()->paramValues[0] = 9;

    w.controller.setIndexSettingType(0);
    EXPECT_EQ(w.controller.KLineMASettingVC(), pane);
    EXPECT_EQ(pane->paramTF(0)->text(), "9");
    EXPECT_FALSE(w.controller.KLineVOLMASettingVC());
}

// Type 2 before any pane creates nothing and leaves the title empty. Type 7 after type 0 is stored
// by mySettingType but leaves the title, geometry and panes as they were.
TEST(QVKLineSettingWindowController, OtherTypesChangeNothing)
{
    SettingWindow w;
    w.controller.setIndexSettingType(2);
    EXPECT_FALSE(w.controller.KLineMASettingVC() || w.controller.KLineVOLMASettingVC());
    EXPECT_TRUE(w.window().windowTitle().isEmpty());

    w.controller.setIndexSettingType(0);
    const QRect geometry = w.window().geometry();
    const QList<QWidget*> panes = w.shownPanes();
    w.controller.setIndexSettingType(7);
    EXPECT_EQ(w.controller.mySettingType(), 7u);
    EXPECT_EQ(w.window().windowTitle(), "K线均线用法与设置");
    EXPECT_EQ(w.window().geometry(), geometry);
    EXPECT_EQ(w.shownPanes(), panes);
    EXPECT_FALSE(w.controller.KLineVOLMASettingVC());
}

TEST(QVKLineSettingWindowController, ReportsReachTheDelegateWithTheTypeOfThePane)
{
    SettingWindow w;
    w.controller.setIndexSettingType(0);
    commit(w.controller.KLineMASettingVC()->paramTF(2), "25");
    w.controller.setIndexSettingType(1);
    w.controller.KLineVOLMASettingVC()->indexLineBtn(0)->click();
    QTest::mouseClick(w.controller.KLineVOLMASettingVC()->borderSizeStepper(1)->upButton(), Qt::LeftButton);

    // Each Report holds key, index, value and pane type. Committing 25 in MA field 2 gives
    // ("MAparamValues", 2, 25, 0). The VOL index line button and stepper 1 report with type 1, the
    // stepper with value 2.
    EXPECT_EQ(w.delegate->reports, (QList<Report>{{"MAparamValues", 2, 25, 0},
                                                  {"VOLMAIndexLine", 0, 0, 1},
                                                  {"VOLMABorderSize", 1, 2, 1}}));
}

// Once the delegate is destroyed, the controller's delegate getter is null, yet a committed 30
// still reaches the settings entity.
TEST(QVKLineSettingWindowController, AReportAfterTheDelegateHasGoneIsDropped)
{
    SettingWindow w;
    w.controller.setIndexSettingType(1);
    w.delegate.reset();
    EXPECT_FALSE(w.controller.kLineSettingDelegate());
    commit(w.controller.KLineVOLMASettingVC()->paramTF(0), "30");
    EXPECT_EQ(w.settings.getKLineSettingEntity()->kLineVOLMASettingMDic()->paramValues[0], 30);

    // A delegate that is no QObject cannot be watched, so it is not kept.
    struct Plain : KLineSettingDelegate
    {
        void KLineSettingCallBack(const QString&, std::uint64_t, const QVariant&, std::uint64_t) override { ++calls; }
        int calls = 0;
    } plain;
    w.controller.setKLineSettingDelegate(&plain);
    commit(w.controller.KLineVOLMASettingVC()->paramTF(0), "31");
    // The delegate here is not a QObject and is not kept, so committing 31 calls it 0 times.
    EXPECT_EQ(plain.calls, 0);
}

// A run ends when the window is closed, when Escape is pressed or when the Escape button is
// clicked, and the runner counts 3 runs. Closing another watched window does not end it.
TEST(QVKLineSettingWindowController, ClosingOrEscapeEndsTheRunButClosingAnotherWindowDoesNot)
{
    SettingWindow w;
    w.controller.setIndexSettingType(0);
    w.controller.runModal();
    ASSERT_TRUE(w.runner.isRunning());
    EXPECT_EQ(w.runner.runningDialog(), &w.window());
    EXPECT_TRUE(w.window().isVisible());

    QDialog other;
    // This dialog posts its close on the same centre, so the controller has to tell its own window
    // apart from others.
    WindowCloseNotifier::watch(&other, &w.center);
    other.show();
    other.close();
    EXPECT_TRUE(w.runner.isRunning());

    w.window().close();
    EXPECT_FALSE(w.runner.isRunning());
    EXPECT_FALSE(w.window().isVisible());

    w.controller.runModal();
    ASSERT_TRUE(w.runner.isRunning());
    w.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window()));
    QTest::keyClick(&w.window(), Qt::Key_Escape);
    EXPECT_FALSE(w.runner.isRunning());
    EXPECT_FALSE(w.window().isVisible());

    w.controller.runModal();
    QTest::mouseClick(w.controller.escButton(), Qt::LeftButton);
    EXPECT_FALSE(w.runner.isRunning());
    EXPECT_EQ(w.runner.runs(), 3);
}
