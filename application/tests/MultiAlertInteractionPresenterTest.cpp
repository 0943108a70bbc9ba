/*
 * Tests the multi-alert presenter: how it picks or makes an alert window for each dialog, and how
 * an answer reaches the completion or the handler's action. A factory lambda builds each window
 * and logs its layout, so tests can count how many windows were made. Answers are collected in
 * answers, with 1000 for yes and 1001 for no, as the tests expect. The last test drives the
 * presenter through InteractionHandler and drains the main queue before it looks at the window.
 */
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertInteractionPresenter.h"

#include "Platform/NotificationCenter.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertWindow.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertWindowLayout.h"
#include "Trade/InteractionDialog.h"
#include "Trade/InteractionHandler.h"
#include "Trade/TradeAndQuotaMutual.h"

#include "FakeTradeWebPage.h"
#include "MainQueueDrain.h"
#include "QStringPrinting.h"
#include "RecordingInteractionDelegate.h"
#include "RecordingTradeView.h"
#include "RecordingTradeWindow.h"
#include "ScopedTradeSkin.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using namespace Qt::StringLiterals;

namespace presentertest {

using Presenter = ::MultiAlertInteractionPresenter;

// The suite takes the presenter's name; the presenter itself is ::MultiAlertInteractionPresenter
// (Presenter) here.
class MultiAlertInteractionPresenter : public ::testing::Test
{
protected:
    // Shows the parent trade window first, since alerts are presented over it.
    MultiAlertInteractionPresenter() { parent.showWindow(); }

    // Builds a real alert window on the fixture's centre and bridge. The page factory stores the
    // page it makes in page.
    std::unique_ptr<::MultiAlertWindow> makeWindow(const QString& layout)
    {
        ::MultiAlertWindow::Collaborators collaborators;
        collaborators.center = &center;
        collaborators.pages = FakeTradeWebPage::factory(&page);
        collaborators.bridge = &bridge;
        return std::make_unique<::MultiAlertWindow>(layout, collaborators);
    }

    // Builds the dialog with fixed title and button texts. twoButtons is set only when the
    // StyleYesNo bit is in style.
    static InteractionDialog dialog(const QString& message, quint64 style)
    {
        InteractionDialog shown;
        shown.title = u"提示"_s;
        shown.message = message;
        shown.style = style;
        shown.yesText = u"继续"_s;
        shown.noText = u"放弃"_s;
        shown.twoButtons = (style & InteractionDialog::StyleYesNo) != 0;
        return shown;
    }

    ScopedTradeSkin skin{1};
    NotificationCenter center;
    TradeAndQuotaMutual bridge{TradeAndQuotaMutual::Collaborators{.center = &center}};
    RecordingTradeWindow parent{&center};
    FakeTradeWebPage* page = nullptr;
    QStringList madeLayouts;
    // The presenter calls this factory only when it needs a window it has not made yet, so
    // madeLayouts lists each window made.
    Presenter presenter{[this](const QString& layout) {
        madeLayouts << layout;
        return makeWindow(layout);
    }};
    QList<qint64> answers;
    // The completion appends each answer code, so the order of answers is checked.
    InteractionPresenter::Completion record = [this](qint64 code) { answers << code; };
};

TEST_F(MultiAlertInteractionPresenter, IsTheRegisteredPresenter)
{
    EXPECT_NE(dynamic_cast<Presenter*>(&InteractionPresenter::sharedInstance()), nullptr);
}

TEST_F(MultiAlertInteractionPresenter, NormalOrLargeWindowBySizeEachMadeOnce)
{
    // Size 0 gets the normal window, and the dialog's yes and no texts must appear on its buttons.
    presenter.present(parent.window(), dialog(u"第一"_s, 0x81), nullptr, 0, record);
    ::MultiAlertWindow* normal = presenter.getAlertWndCtr(0);
    ASSERT_TRUE(normal->isAlertOpen());
    EXPECT_EQ(normal->yesBtn()->text(), u"继续"_s);
    EXPECT_EQ(normal->noBtn()->text(), u"放弃"_s);
    EXPECT_TRUE(normal->answerOpenAlert(::MultiAlertWindow::ReturnNo));

    // A null parent and size 7 reuse the normal window already made, with no new factory call.
    presenter.present(nullptr, dialog(u"第二"_s, 0x80), nullptr, 7, record);
    EXPECT_TRUE(normal->answerOpenAlert(::MultiAlertWindow::ReturnYes)) << "any size but 1 is normal";
    presenter.present(parent.window(), dialog(u"第三"_s, 0x80), nullptr, 1, record);
    ::MultiAlertWindow* large = presenter.getAlertWndCtr(1);
    EXPECT_TRUE(large->isAlertOpen());
    EXPECT_TRUE(large->answerOpenAlert(::MultiAlertWindow::ReturnYes));

    // Three dialogs made only two windows, one of each layout. The answers show no as 1001 and yes
    // as 1000.
    EXPECT_EQ(madeLayouts, (QStringList{MultiAlertWindowLayout::Normal, MultiAlertWindowLayout::Large}));
    EXPECT_EQ(answers, (QList<qint64>{1001, 1000, 1000}));
}

TEST_F(MultiAlertInteractionPresenter, TheDelegatesOwnWindowServesInstead)
{
    std::unique_ptr<::MultiAlertWindow> own = makeWindow(MultiAlertWindowLayout::Normal);
    // A window passed in by the caller serves the dialog, even at size 1, and the factory is never
    // called.
    presenter.present(parent.window(), dialog(u"自有"_s, 0x80), own.get(), 1, record);
    EXPECT_TRUE(own->isAlertOpen());
    EXPECT_TRUE(madeLayouts.isEmpty());
    EXPECT_TRUE(own->answerOpenAlert(::MultiAlertWindow::ReturnYes));
    EXPECT_EQ(answers, QList<qint64>{1000});
}

TEST_F(MultiAlertInteractionPresenter, TheHandlersAlertAnsweredRunsTheButtonsAction)
{
    RecordingInteractionDelegate delegate;
    InteractionHandler handler(&presenter);
    // The handler turns this dictionary into a yes/no dialog. Its no action is next_req, carrying
    // request type 2304.
    ASSERT_TRUE(handler.handleInteractionDict({{u"show_yesno"_s, u"1"_s},
                                               {u"retmsg"_s, u"[R]请重新测评"_s},
                                               {u"action_no"_s, u"next_req"_s},
                                               {u"next_req"_s, u"2304"_s}},
                                              &delegate, parent.window()));
    // Presentation is queued on the main queue, so the queue must be drained before the window is
    // open.
    ASSERT_TRUE(mainQueueDrained());
    ::MultiAlertWindow* shown = presenter.getAlertWndCtr(0);
    ASSERT_TRUE(shown->isAlertOpen());
    // The handler's show_yesno dictionary gives style 0x81, the same value the size test passes.
    EXPECT_EQ(shown->style(), 0x81u);

    // Answering no runs action_no, which makes the delegate send exactly one request of type 2304.
    EXPECT_TRUE(shown->answerOpenAlert(::MultiAlertWindow::ReturnNo));
    ASSERT_EQ(delegate.sentRequests.size(), 1);
    EXPECT_EQ(delegate.sentRequests[0].value(u"req_type"_s).toLongLong(), 2304);
}

} // namespace presentertest
