#include "Trade/InteractionHandler.h"

#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"

#include "LogCapture.h"
#include "MainQueueDrain.h"
#include "QStringPrinting.h"
#include "RecordingInteractionDelegate.h"
#include "RecordingInteractionPresenter.h"
#include "UrlOpenerCapture.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QUrl>

#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace interactiontest {

using Handler = ::InteractionHandler;

constexpr qint64 Yes = InteractionPresenter::ReturnYes;
constexpr qint64 No = InteractionPresenter::ReturnNo;

// A reply that asks for a dialog with a message, plus the keys given.
QVariantMap dialogReply(const QVariantMap& keys)
{
    QVariantMap reply{{u"show_modal"_s, u"1"_s}, {u"retmsg"_s, u"请确认"_s}};
    reply.insert(keys);
    return reply;
}

QString encoded(const QByteArray& address)
{
    return Base64_FXCP::stringByEncodingData(address);
}

// The suite takes the handler's name; the handler itself is ::InteractionHandler (Handler) here.
class InteractionHandler : public ::testing::Test
{
protected:
    // Handles the reply with the recording delegate and runs the main queue, so a scheduled
    // dialog is shown.
    bool handle(const QVariantMap& reply)
    {
        const bool scheduled = handler->handleInteractionDict(reply, &delegate, nullptr);
        EXPECT_TRUE(mainQueueDrained());
        return scheduled;
    }

    RecordingInteractionPresenter presenter;
    RecordingInteractionDelegate delegate;
    std::unique_ptr<Handler> handler = std::make_unique<Handler>(&presenter);
};

TEST_F(InteractionHandler, OnlyAMessageShowsNothing)
{
    EXPECT_FALSE(handle({{u"retmsg"_s, u"委托成功"_s}}));
    EXPECT_TRUE(presenter.shown().isEmpty());
    EXPECT_FALSE(handle({}));
    EXPECT_TRUE(presenter.shown().isEmpty());
}

TEST_F(InteractionHandler, TaggedTwoLineMessageWithTwoButtons)
{
    ASSERT_TRUE(handle({{u"show_yesno"_s, u"1"_s}, {u"retmsg"_s, u"[RISK]first\\nsecond"_s}}));

    ASSERT_EQ(presenter.shown().size(), 1);
    const InteractionDialog& dialog = presenter.shown()[0].dialog;
    EXPECT_EQ(dialog.message, u"first\nsecond"_s);
    EXPECT_EQ(dialog.style, 0x81u);
    EXPECT_TRUE(dialog.twoButtons);
    EXPECT_EQ(presenter.shown()[0].window, nullptr) << "the main window";
}

TEST_F(InteractionHandler, NextRequestSendsItsTypeWithTheCommandAndFlagItHas)
{
    struct Case
    {
        QVariantMap keys;
        QList<QVariantMap> sent;
    };
    const Case cases[] = {
        {{{u"next_req"_s, u"7"_s}}, {{{u"req_type"_s, 7}, {u"FromInteractHandler"_s, u"1"_s}}}},
        {{{u"next_req"_s, u"7"_s}, {u"next_cmd"_s, u"risk_get"_s}, {u"next_flag"_s, u"F"_s}},
         {{{u"req_type"_s, 7}, {u"FromInteractHandler"_s, u"1"_s}, {u"cmd"_s, u"risk_get"_s}, {u"flag"_s, u"F"_s}}}},
        {{{u"next_req"_s, u"7"_s}, {u"next_cmd"_s, u"NULL"_s}}, {{{u"req_type"_s, 7}, {u"FromInteractHandler"_s, u"1"_s}}}},
        {{{u"next_req"_s, u"0"_s}}, {}},
        {{{u"next_req"_s, u"-3"_s}}, {}},
        {{}, {}},
    };
    for (const Case& one : cases) {
        delegate.sentRequests.clear();
        QVariantMap keys = one.keys;
        keys.insert(u"show_yesno"_s, u"0"_s);
        keys.insert(u"action_yes"_s, u"next_req"_s);
        ASSERT_TRUE(handle(dialogReply(keys)));
        EXPECT_FALSE(presenter.shown().last().dialog.twoButtons);

        presenter.answer(Yes);
        ASSERT_EQ(delegate.sentRequests.size(), one.sent.size()) << keys.value(u"next_req"_s).toString().toStdString();
        if (!one.sent.isEmpty()) {
            EXPECT_EQ(delegate.sentRequests[0], one.sent[0]);
            EXPECT_EQ(delegate.sentRequests[0].value(u"req_type"_s).typeId(), QMetaType::LongLong) << "a number";
        }
    }
}

TEST_F(InteractionHandler, TryAgainRepeatsWithConfirmationAndAFlagOnlyWhenThereIsOne)
{
    ASSERT_TRUE(handle(dialogReply({{u"action_yes"_s, u"try_again"_s}, {u"next_flag"_s, u"A1"_s}})));
    presenter.answer(Yes);
    ASSERT_TRUE(handle(dialogReply({{u"action_yes"_s, u"try_again"_s}})));
    presenter.answer(Yes);
    ASSERT_TRUE(handle(dialogReply({{u"action_yes"_s, u"try_again"_s}, {u"next_flag"_s, u"NUL"_s}})));
    presenter.answer(Yes);

    const QVariantMap repeat{{u"confirm"_s, u"1"_s}, {u"try_again"_s, u"1"_s}, {u"FromInteractHandler"_s, u"1"_s}};
    QVariantMap flagged = repeat;
    flagged.insert(u"flag"_s, u"A1"_s);
    EXPECT_EQ(delegate.sentRequests, (QList<QVariantMap>{flagged, repeat, repeat}));
}

TEST_F(InteractionHandler, MenuJumpReachesTheDelegateWithAConsoleLine)
{
    LogCapture log;
    ASSERT_TRUE(handle(dialogReply({{u"action_yes"_s, u"menu_jump"_s}, {u"menu_jump"_s, u"806"_s}})));
    EXPECT_TRUE(delegate.menuIds.isEmpty()) << "only when the user answers";

    presenter.answer(Yes);
    EXPECT_EQ(delegate.menuIds, QList<qint64>{806});
    EXPECT_TRUE(log.contains(u"block:_jumpToMenuID:806"_s));
}

TEST_F(InteractionHandler, TitleFallsBackToTheDefaultAndSizeAndOwnWindowComeFromTheDelegate)
{
    delegate.alertSize = 1;
    // The core hands the delegate's window on without looking into it.
    auto* ownWindow = reinterpret_cast<MultiAlertWindow*>(&delegate);
    ASSERT_TRUE(handle(dialogReply({})));
    delegate.title = u"风险测评"_s;
    delegate.ownWindow = ownWindow;
    ASSERT_TRUE(handle(dialogReply({})));

    ASSERT_EQ(presenter.shown().size(), 2);
    EXPECT_EQ(presenter.shown()[0].dialog.title, u"提示"_s);
    EXPECT_EQ(presenter.shown()[0].alertSize, 1u) << "the large window";
    EXPECT_EQ(presenter.shown()[0].ownWindow, nullptr);
    EXPECT_EQ(presenter.shown()[1].dialog.title, u"风险测评"_s);
    EXPECT_EQ(presenter.shown()[1].ownWindow, ownWindow);
}

TEST_F(InteractionHandler, ANewDialogReplacesTheFirstActionAndTheSecondOnlyWithTwoButtons)
{
    ASSERT_TRUE(handle(dialogReply({{u"show_yesno"_s, u"1"_s},
                                    {u"action_yes"_s, u"menu_jump"_s},
                                    {u"menu_jump"_s, u"1"_s},
                                    {u"action_no"_s, u"next_req"_s},
                                    {u"next_req"_s, u"5"_s}})));
    ASSERT_TRUE(handle(dialogReply({{u"action_yes"_s, u"menu_jump"_s}, {u"menu_jump"_s, u"2"_s}})));

    presenter.answer(1, No);
    ASSERT_EQ(delegate.sentRequests.size(), 1) << "the earlier second action stays";
    EXPECT_EQ(delegate.sentRequests[0].value(u"req_type"_s).toLongLong(), 5);
    presenter.answer(0, Yes);
    presenter.answer(1, Yes);
    EXPECT_EQ(delegate.menuIds, (QList<qint64>{2, 2})) << "every answer runs the latest dialog's actions";

    for (qint64 other : {qint64(0), qint64(999), qint64(1002), qint64(-1)})
        presenter.answer(other);
    EXPECT_EQ(delegate.sentRequests.size(), 1);
    EXPECT_EQ(delegate.menuIds.size(), 2);

    ASSERT_TRUE(handle(dialogReply({{u"show_yesno"_s, u"1"_s}, {u"action_yes"_s, u"menu_jump"_s}})));
    presenter.answer(No);
    EXPECT_EQ(delegate.sentRequests.size(), 1) << "a two-button dialog without a second action clears it";
}

TEST_F(InteractionHandler, ACallFromAWorkerShowsTheAlertOnTheGuiThread)
{
    bool scheduled = false;
    std::thread worker([&] { scheduled = handler->handleInteractionDict(dialogReply({}), &delegate, nullptr); });
    worker.join();

    EXPECT_TRUE(scheduled);
    ASSERT_TRUE(waitFor([&] { return presenter.shown().size() == 1; }));
    EXPECT_EQ(presenter.shown()[0].thread, QThread::currentThread());
}

TEST_F(InteractionHandler, NothingReachesAGoneDelegateOrHandler)
{
    auto gone = std::make_unique<RecordingInteractionDelegate>();
    ASSERT_TRUE(handler->handleInteractionDict(
        dialogReply({{u"action_yes"_s, u"next_req"_s}, {u"next_req"_s, u"7"_s}}), gone.get(), nullptr));
    gone.reset();
    ASSERT_TRUE(mainQueueDrained());
    ASSERT_EQ(presenter.shown().size(), 1) << "shown without the delegate's window";
    presenter.answer(Yes);

    ASSERT_TRUE(handle(dialogReply({{u"action_yes"_s, u"next_req"_s}, {u"next_req"_s, u"7"_s}})));
    handler.reset();
    presenter.answer(Yes);
    EXPECT_TRUE(delegate.sentRequests.isEmpty());

    handler = std::make_unique<Handler>(&presenter);
    handler->handleInteractionDict(dialogReply({}), &delegate, nullptr);
    handler.reset();
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(presenter.shown().size(), 2) << "a scheduled dialog of a gone handler is dropped";
}

TEST_F(InteractionHandler, ADialogWhoseWindowClosesBeforeItShowsIsDropped)
{
    auto window = std::make_unique<QObject>();
    ASSERT_TRUE(handler->handleInteractionDict(dialogReply({}), &delegate, window.get()));
    ASSERT_TRUE(handler->handleInteractionDict(dialogReply({}), &delegate, nullptr));
    window.reset();
    ASSERT_TRUE(mainQueueDrained());
    ASSERT_EQ(presenter.shown().size(), 1);
    EXPECT_EQ(presenter.shown()[0].window, nullptr) << "only the one for the main window";

    QObject open;
    ASSERT_TRUE(handler->handleInteractionDict(dialogReply({}), &delegate, &open));
    ASSERT_TRUE(mainQueueDrained());
    ASSERT_EQ(presenter.shown().size(), 2);
    EXPECT_EQ(presenter.shown()[1].window, &open);
}

TEST_F(InteractionHandler, APageOpensOnlyWhenItsButtonIsPressed)
{
    UrlOpenerCapture browser;
    ASSERT_TRUE(handle(dialogReply({{u"show_yesno"_s, u"1"_s},
                                    {u"action_no"_s, u"pop_url"_s},
                                    {u"pop_url"_s, encoded("https://risk.example.com/test?id=1")}})));
    EXPECT_TRUE(browser.urls().isEmpty()) << "nothing opens while the dialog is prepared";

    presenter.answer(Yes);
    EXPECT_TRUE(browser.urls().isEmpty());
    presenter.answer(No);
    EXPECT_EQ(browser.urls(), QList<QUrl>{QUrl(u"https://risk.example.com/test?id=1"_s)});
}

TEST_F(InteractionHandler, APageOtherThanAWebAddressNeverOpens)
{
    UrlOpenerCapture browser;
    const QString values[] = {
        encoded("javascript:alert('http://x')"),
        encoded("file:///etc/passwd"),
        encoded("http://"),
        u"not base64 at all!"_s,
        u""_s,
    };
    for (const QString& value : values) {
        ASSERT_TRUE(handle(dialogReply({{u"action_yes"_s, u"pop_url"_s}, {u"pop_url"_s, value}})));
        presenter.answer(Yes);
    }
    EXPECT_TRUE(browser.urls().isEmpty());
}

} // namespace interactiontest
