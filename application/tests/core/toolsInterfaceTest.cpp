/*
 * Google Test cases for tools::showAlertToWindow, driven through FakeAlertPresenter, which records
 * each request it shows, counts those waiting, and lets the test press a button by index. The call
 * returns before any answer. The handler later receives tools::AlertFirstButton or
 * tools::AlertSecondButton for the button pressed. The tests cover default button texts,
 * empty-like title, message and icon name, and the queueing of alerts requested while one is still
 * showing.
 */
#include "Trade/tools.h"

#include "FakeAlertPresenter.h"
#include "UrlOpenerCapture.h"

#include "Trade/TradeStyledText.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString AlertConfirm = QStringLiteral("确认");
const QString AlertCancel = QStringLiteral("取消");

// The sheets' window is only passed through: a stand-in address serves.
QWidget* const SheetWindow = reinterpret_cast<QWidget*>(0x1000);

} // namespace

TEST(tools, AnAlertSheetReturnsAtOnceAndAnswers1000Or1001)
{
    FakeAlertPresenter presenter;
    QList<int> responses;
    const auto record = [&](int response) { responses.append(response); };

    // The arguments are window, title, message, icon name, whether a second button is wanted, the
    // response handler and the presenter.
    tools::showAlertToWindow(SheetWindow, QStringLiteral("提示"), QStringLiteral("请输入金额"), QString(), false,
                             record, &presenter);
    EXPECT_TRUE(responses.isEmpty()) << "the call does not wait for the user";
    ASSERT_EQ(presenter.shown().size(), 1);
    const FakeAlertPresenter::Shown& single = presenter.shown().last();
    EXPECT_EQ(single.kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(single.window, SheetWindow);
    EXPECT_EQ(single.request.style, AlertRequest::Style::Warning);
    EXPECT_EQ(single.request.buttons, QStringList{AlertConfirm});
    EXPECT_EQ(single.request.messageText, QStringLiteral("提示"));
    EXPECT_EQ(single.request.informativeText, QStringLiteral("请输入金额"));
    // Pressing button 0 is what delivers the first recorded response.
    ASSERT_TRUE(presenter.clickButton(0));

    // Passing true asks for the second, cancel button.
    tools::showAlertToWindow(SheetWindow, QStringLiteral("警告"), QString(), QString(), true, record, &presenter);
    EXPECT_EQ(presenter.shown().last().request.buttons, (QStringList{AlertConfirm, AlertCancel}));
    ASSERT_TRUE(presenter.clickButton(1));

    // Responses arrive in click order, and the named constants are also pinned to their numbers on
    // the next line.
    EXPECT_EQ(responses, (QList<int>{tools::AlertFirstButton, tools::AlertSecondButton}));
    EXPECT_EQ(responses, (QList<int>{1000, 1001}));
}

TEST(tools, EmptyButtonTextsFallBackToConfirmAndCancel)
{
    FakeAlertPresenter presenter;
    struct Case
    {
        QString yes;
        QString no;
        QStringList buttons;
    };
    // "NULL" and "NUL" count as empty just like null and zero-length text, so they fall back to
    // confirm and cancel. Non-empty texts are used as given.
    const Case cases[] = {
        {QStringLiteral("NULL"), QStringLiteral("NUL"), {AlertConfirm, AlertCancel}},
        {QString(), QStringLiteral(""), {AlertConfirm, AlertCancel}},
        {QStringLiteral("继续"), QStringLiteral("返回"), {QStringLiteral("继续"), QStringLiteral("返回")}},
    };
    for (const Case& c : cases) {
        tools::showAlertToWindow(SheetWindow, QStringLiteral("t"), QStringLiteral("m"), QString(), true, c.yes,
                                 c.no, {}, &presenter);
        EXPECT_EQ(presenter.shown().last().request.buttons, c.buttons);
        // Each alert is dismissed before the next is requested. Otherwise the next would wait in
        // the queue, and shown().last() would not be the alert just asked for.
        presenter.clickButton(0);
    }
    // When no second button is requested, the second text is ignored.
    tools::showAlertToWindow(SheetWindow, QStringLiteral("t"), QStringLiteral("m"), QString(), false,
                             QStringLiteral("好"), QStringLiteral("不"), {}, &presenter);
    EXPECT_EQ(presenter.shown().last().request.buttons, QStringList{QStringLiteral("好")}) << "no second button asked for";
}

TEST(tools, EmptyTitleAndMessageShowNoText)
{
    FakeAlertPresenter presenter;
    // Empty-like title and message reach the presenter as empty text, not as the literal words.
    tools::showAlertToWindow(SheetWindow, QStringLiteral("NULL"), QStringLiteral("NUL"), QString(), false, {},
                             &presenter);
    EXPECT_EQ(presenter.shown().last().request.messageText, QString(""));
    EXPECT_EQ(presenter.shown().last().request.informativeText, QString(""));
}

TEST(tools, TheIconNameReachesThePresenter)
{
    FakeAlertPresenter presenter;
    tools::showAlertToWindow(SheetWindow, QStringLiteral("t"), QString(), QStringLiteral("jy_warning"), false,
                             {}, &presenter);
    EXPECT_EQ(presenter.shown().last().request.imageName, QStringLiteral("jy_warning"));
    presenter.clickButton(0);
    tools::showAlertToWindow(SheetWindow, QStringLiteral("t"), QString(), QStringLiteral("NULL"), false, {},
                             &presenter);
    // An empty-like icon name reaches the presenter as no image name, not as the word itself.
    EXPECT_EQ(presenter.shown().last().request.imageName, QString()) << "no image for an empty name";
}

// Broker answers arrive whatever is on screen: each waits for the one before it.
TEST(tools, AlertsArrivingWhileOneIsUpShowInTurnAndEachAnswersItsOwnHandler)
{
    FakeAlertPresenter presenter;
    QStringList answered;
    const auto record = [&](const QString& name) { return [&answered, name](int) { answered << name; }; };
    // Three alerts are requested without answering any. Only the first is shown, and the other two
    // wait.
    for (const QString& name : QStringList{"a", "b", "c"})
        tools::showAlertToWindow(SheetWindow, name, QString(), QString(), false, record(name), &presenter);
    ASSERT_EQ(presenter.shown().size(), 1);
    EXPECT_EQ(presenter.waitingCount(), 2);

    // Each press brings up the next waiting alert, and its message text confirms the request
    // order.
    for (const QString& name : QStringList{"a", "b", "c"}) {
        EXPECT_EQ(presenter.shown().last().request.messageText, name);
        ASSERT_TRUE(presenter.clickButton(0));
    }
    // Each handler runs once, in request order, and the presenter is idle after the last answer.
    EXPECT_EQ(answered, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(presenter.shown().size(), 3);
    EXPECT_FALSE(presenter.isPresenting());
}
