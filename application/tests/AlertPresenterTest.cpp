/*
 * Tests the message-box presenter and the fake presenter against shared rules. Only one alert is
 * up at a time, and while it is up another beginSheet or runModal is refused and its callback
 * never runs. Queued sheets show in arrival order once the current one is answered, skipping any
 * whose window is gone, and a closed or destroyed window frees the presenter without an answer.
 * clickButton answers by button index as a user would. The message-box tests find the visible
 * QMessageBox among all widgets and press its buttons by text; the fake tests answer by hand and
 * read back the recorded requests.
 */
#include "Platform/MessageBoxAlertPresenter.h"

#include "Platform/BundleImage.h"

#include "FakeAlertPresenter.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Answers are indexes into buttons: for ChoiceRequest, 确认 is 0 and 取消 is 1.
const AlertRequest SyncRequest{QStringLiteral("\n您当前帐户还有自选股没同步好，请点击确认，同步后切换。\n"), QString(),
                               {QStringLiteral("确认")}, AlertRequest::Style::Warning};
const AlertRequest ChoiceRequest{QStringLiteral("登录服务器超时"), QStringLiteral("detail"),
                                 {QStringLiteral("确认"), QStringLiteral("取消")}, AlertRequest::Style::Critical};

// Returns the first visible message box among all widgets, or null. A sheet may show after
// beginSheet returns, so tests poll it through waitFor.
QMessageBox* visibleBox()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Clicks every button whose text matches, and none when nothing matches.
void clickButton(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title)
            button->click();
    }
}

} // namespace

// The second sheet is refused outright, not queued: its callback never runs, even after the first
// is answered.
TEST(MessageBoxAlertPresenter, SecondSheetWaitsUntilTheFirstIsAnswered)
{
    MessageBoxAlertPresenter presenter;
    QWidget window;
    window.show();
    int firstAnswer = -1;
    bool secondCalled = false;

    ASSERT_TRUE(presenter.beginSheet(&window, ChoiceRequest, [&](int index) { firstAnswer = index; }));
    // The refused request adds no box: the window keeps a single message-box child.
    EXPECT_FALSE(presenter.beginSheet(&window, SyncRequest, [&](int) { secondCalled = true; }));
    ASSERT_TRUE(waitFor([] { return visibleBox() != nullptr; }));
    QMessageBox* first = visibleBox();
    EXPECT_EQ(first->text(), ChoiceRequest.messageText);
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);
    EXPECT_EQ(window.findChildren<QMessageBox*>().size(), 1);

    clickButton(first, QStringLiteral("取消"));
    EXPECT_EQ(firstAnswer, 1);
    EXPECT_FALSE(presenter.isPresenting());
    EXPECT_FALSE(secondCalled);

    int nextAnswer = -1;
    ASSERT_TRUE(presenter.beginSheet(&window, SyncRequest, [&](int index) { nextAnswer = index; }));
    ASSERT_TRUE(waitFor([] {
        QMessageBox* box = visibleBox();
        return box && box->text() == SyncRequest.messageText;
    }));
    clickButton(visibleBox(), QStringLiteral("确认"));
    EXPECT_EQ(nextAnswer, 0);
}

TEST(MessageBoxAlertPresenter, ModalAlertReturnsTheChosenButtonAndRefusesOthersWhileUp)
{
    MessageBoxAlertPresenter presenter;
    bool refusedWhileUp = false;
    int attempts = 0;
    // runModal blocks in its own event loop, so the answer comes from a zero-delay timer that
    // re-posts itself until the box is visible. After 500 tries it gives up and ends the loop with
    // code 1.
    std::function<void()> answerWhenShown = [&] {
        QMessageBox* box = visibleBox();
        if (!box) {
            if (++attempts < 500)
                QTimer::singleShot(0, answerWhenShown);
            else
                QApplication::exit(1);
            return;
        }
        // Asked while the modal box is up, runModal must refuse.
        refusedWhileUp = !presenter.runModal(SyncRequest, [](int) {});
        clickButton(box, QStringLiteral("取消"));
    };
    QTimer::singleShot(0, answerWhenShown);
    int answer = -1;

    ASSERT_TRUE(presenter.runModal(ChoiceRequest, [&](int index) { answer = index; }));

    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(refusedWhileUp);
    EXPECT_FALSE(presenter.isPresenting());
}

// Deleting the window while its sheet is up frees the presenter, and the callback never runs.
TEST(MessageBoxAlertPresenter, SheetOfADestroyedWindowFreesThePresenter)
{
    MessageBoxAlertPresenter presenter;
    auto* window = new QWidget;
    window->show();
    bool answered = false;

    ASSERT_TRUE(presenter.beginSheet(window, SyncRequest, [&](int) { answered = true; }));
    delete window;

    EXPECT_FALSE(presenter.isPresenting());
    EXPECT_FALSE(answered);
}

// Before anything is up, clickButton refuses. Index 2 is past ChoiceRequest's two buttons, so it
// is refused and the alert stays up.
TEST(MessageBoxAlertPresenter, ClickButtonAnswersWhatIsUpLikeTheUser)
{
    MessageBoxAlertPresenter presenter;
    EXPECT_FALSE(presenter.clickButton(0));
    QWidget window;
    window.show();
    QList<int> answers;
    ASSERT_TRUE(presenter.beginSheet(&window, ChoiceRequest, [&](int index) { answers.append(index); }));
    EXPECT_FALSE(presenter.clickButton(2));
    EXPECT_TRUE(presenter.isPresenting());
    EXPECT_TRUE(presenter.clickButton(0));
    EXPECT_EQ(answers, QList<int>{0});
    EXPECT_FALSE(presenter.isPresenting());
    EXPECT_FALSE(presenter.clickButton(0));

    // A modal alert answered from inside its own loop.
    QTimer::singleShot(0, [&] { presenter.clickButton(1); });
    ASSERT_TRUE(presenter.runModal(ChoiceRequest, [&](int index) { answers.append(index); }));
    EXPECT_EQ(answers, QList<int>({0, 1}));
    EXPECT_FALSE(presenter.isPresenting());
}

// The sheet for gone waits in the queue and its window is deleted before its turn. It is skipped,
// and second shows right after first is answered.
TEST(MessageBoxAlertPresenter, AQueuedSheetShowsInItsTurnUnlessItsWindowWentFirst)
{
    MessageBoxAlertPresenter presenter;
    QWidget window;
    window.show();
    auto gone = std::make_unique<QWidget>();
    gone->show();
    QStringList answered;
    const auto record = [&](const QString& name) { return [&answered, name](int) { answered << name; }; };

    ASSERT_TRUE(presenter.beginSheet(&window, ChoiceRequest, record(u"first"_s)));
    presenter.queueSheet(gone.get(), SyncRequest, record(u"gone"_s));
    presenter.queueSheet(&window, AlertRequest{u"second"_s, QString(), {}}, record(u"second"_s));
    EXPECT_EQ(presenter.waitingCount(), 2);
    gone.reset();

    ASSERT_TRUE(waitFor([] { return visibleBox() != nullptr; }));
    clickButton(visibleBox(), u"确认"_s);
    ASSERT_TRUE(waitFor([] {
        QMessageBox* box = visibleBox();
        return box && box->text() == u"second"_s;
    }));
    EXPECT_EQ(presenter.waitingCount(), 0);
    // second has no buttons, yet index 0 still answers it.
    ASSERT_TRUE(presenter.clickButton(0));
    EXPECT_EQ(answered, (QStringList{u"first"_s, u"second"_s}));
    EXPECT_FALSE(presenter.isPresenting());
}

// A bundle image named in the request replaces the style's icon. A name the bundle lacks keeps the
// Critical icon.
TEST(MessageBoxAlertPresenter, AnImageNameReplacesTheStylesIcon)
{
    MessageBoxAlertPresenter presenter;
    QWidget window;
    window.show();
    AlertRequest request = ChoiceRequest;
    request.imageName = QStringLiteral("account");
    ASSERT_TRUE(presenter.beginSheet(&window, request, {}));
    ASSERT_TRUE(waitFor([] { return visibleBox() != nullptr; }));
    EXPECT_EQ(visibleBox()->iconPixmap().toImage(), BundleImage::named(QStringLiteral("account")).toImage());
    ASSERT_TRUE(presenter.clickButton(0));

    request.imageName = QStringLiteral("no-such-image");
    ASSERT_TRUE(presenter.beginSheet(&window, request, {}));
    ASSERT_TRUE(waitFor([] { return visibleBox() != nullptr; }));
    EXPECT_EQ(visibleBox()->icon(), QMessageBox::Critical) << "an image the bundle lacks leaves the style's icon";
    ASSERT_TRUE(presenter.clickButton(0));
}

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A server's message as long as its reply: one word, words, lines, Chinese text, rich text.
struct LongText
{
    const char* name;
    QString text;
};

// Each text must be cut to under 10000 characters ending in an ellipsis (U+2026). The longest, one
// 1 << 20 = 1048576-character word, must be cut too, and the box must fit the screen's available
// height and width.
TEST(MessageBoxAlertPresenter, ATextLongerThanTheScreenHoldsIsCutWithAnEllipsisAndTheBoxStaysOnTheScreen)
{
    const LongText texts[] = {
        {"one word", repeated(u"x"_s, 1 << 20)},
        {"words", repeated(u"word "_s, 20000)},
        {"lines", repeated(u"line\n"_s, 20000)},
        {"Chinese", repeated(u"资金不足"_s, 20000)},
        {"rich text", repeated(u"<br>"_s, 20000)},
    };
    MessageBoxAlertPresenter presenter;
    QWidget window;
    window.show();
    for (const LongText& c : texts) {
        SCOPED_TRACE(c.name);
        AlertRequest request{u"登录失败"_s, c.text, {u"确认"_s}, AlertRequest::Style::Warning};
        ASSERT_TRUE(presenter.beginSheet(&window, request, {}));
        ASSERT_TRUE(waitFor([] { return visibleBox() != nullptr; }));
        QMessageBox* box = visibleBox();
        EXPECT_EQ(box->text(), request.messageText);
        EXPECT_TRUE(box->informativeText().endsWith(QChar(0x2026)));
        EXPECT_LT(box->informativeText().size(), 10000);
        // Dropping the ellipsis must leave a prefix of the original, so the cut only trims the
        // end.
        EXPECT_TRUE(c.text.startsWith(box->informativeText().chopped(1)));
        // A small screen's box may take its whole width (Qt's own rule), its frame beside it.
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        EXPECT_LE(box->width(), screen.width());
        ASSERT_TRUE(presenter.clickButton(0));
    }
}

TEST(FakeAlertPresenter, ClickButtonTakesOnlyTheRequestsButtons)
{
    struct Case
    {
        QStringList buttons;
        int index;
        bool taken;
    };
    // With two buttons, index 1 is taken and index 2 refused; -1 is refused. An empty button list
    // takes only index 0. A refused index leaves the alert up with no answer recorded.
    const Case cases[] = {{{"a", "b"}, 1, true}, {{"a", "b"}, 2, false}, {{"a"}, -1, false}, {{}, 0, true}, {{}, 1, false}};
    for (const Case& c : cases) {
        FakeAlertPresenter presenter;
        QWidget window;
        ASSERT_TRUE(presenter.beginSheet(&window, AlertRequest{QStringLiteral("m"), QString(), c.buttons}, {}));
        EXPECT_EQ(presenter.clickButton(c.index), c.taken);
        EXPECT_EQ(presenter.isPresenting(), !c.taken);
        EXPECT_EQ(presenter.answers(), c.taken ? QList<int>{c.index} : QList<int>());
    }
}

TEST(FakeAlertPresenter, RecordsEachRequestAndAnswersByHand)
{
    FakeAlertPresenter presenter;
    QWidget window;
    int answer = -1;
    bool refusedCalled = false;

    ASSERT_TRUE(presenter.beginSheet(&window, ChoiceRequest, [&](int index) { answer = index; }));
    // Refused requests, sheet or modal, are not recorded: shown holds only the first.
    EXPECT_FALSE(presenter.beginSheet(&window, SyncRequest, [&](int) { refusedCalled = true; }));
    EXPECT_FALSE(presenter.runModal(SyncRequest, [&](int) { refusedCalled = true; }));

    ASSERT_EQ(presenter.shown().size(), 1);
    const auto& shown = presenter.shown().front();
    EXPECT_EQ(shown.kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(shown.window, &window);
    EXPECT_EQ(shown.request.messageText, ChoiceRequest.messageText);
    EXPECT_EQ(shown.request.buttons, ChoiceRequest.buttons);
    EXPECT_EQ(answer, -1);

    EXPECT_TRUE(presenter.answer(1));
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(refusedCalled);
    // Once answered, nothing is up, so a second answer is refused.
    EXPECT_FALSE(presenter.answer(0));

    EXPECT_TRUE(presenter.beginSheet(&window, SyncRequest, [](int) {}));
    EXPECT_EQ(presenter.shown().size(), 2);
}

TEST(AlertPresenter, QueuedSheetsWaitForWhatIsUpAndShowInArrivalOrder)
{
    FakeAlertPresenter presenter;
    QWidget window;
    QStringList answered;
    const auto request = [](const QString& name) { return AlertRequest{name, QString(), {}}; };
    const auto record = [&](const QString& name) { return [&answered, name](int) { answered << name; }; };

    presenter.queueSheet(&window, request(u"a"_s), record(u"a"_s));
    ASSERT_EQ(presenter.shown().size(), 1) << "nothing up: shown at once";
    // The follow-up shown from b's own callback takes the free slot before c, which still waits.
    presenter.queueSheet(&window, request(u"b"_s), [&](int) {
        answered << u"b"_s;
        // A follow-up of the user's answer comes before what still waits.
        EXPECT_TRUE(presenter.beginSheet(&window, request(u"follow-up"_s), record(u"follow-up"_s)));
    });
    presenter.queueSheet(&window, request(u"c"_s), record(u"c"_s));
    EXPECT_FALSE(presenter.beginSheet(&window, request(u"refused"_s), record(u"refused"_s)));
    EXPECT_FALSE(presenter.runModal(request(u"refused"_s), record(u"refused"_s)));
    // b and c wait behind a; the two refused requests are not queued.
    EXPECT_EQ(presenter.waitingCount(), 2);

    QStringList shown;
    // Answers whatever is up until nothing is, collecting each message: a, b, follow-up, c.
    while (presenter.isPresenting()) {
        shown << presenter.shown().last().request.messageText;
        ASSERT_TRUE(presenter.answer(0));
    }
    EXPECT_EQ(shown, (QStringList{u"a"_s, u"b"_s, u"follow-up"_s, u"c"_s}));
    EXPECT_EQ(answered, shown);
    EXPECT_EQ(presenter.waitingCount(), 0);
}

TEST(AlertPresenter, AClosedSheetWindowLetsTheNextQueuedSheetShow)
{
    FakeAlertPresenter presenter;
    QWidget window;
    bool nextAnswered = false;
    ASSERT_TRUE(presenter.beginSheet(&window, SyncRequest, {}));
    presenter.queueSheet(&window, ChoiceRequest, [&](int) { nextAnswered = true; });

    // Closing the window drops the current sheet unanswered and shows the next queued one.
    ASSERT_TRUE(presenter.windowClosed());
    ASSERT_EQ(presenter.shown().size(), 2);
    EXPECT_EQ(presenter.shown().last().request.messageText, ChoiceRequest.messageText);
    ASSERT_TRUE(presenter.answer(1));
    EXPECT_TRUE(nextAnswered);
}

TEST(FakeAlertPresenter, ModalTakesTheQueuedAnswerBeforeReturning)
{
    FakeAlertPresenter presenter;
    // The answer is queued before runModal, which takes it and returns with nothing left up.
    presenter.queueModalAnswer(0);
    int answer = -1;

    ASSERT_TRUE(presenter.runModal(SyncRequest, [&](int index) { answer = index; }));

    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(presenter.isPresenting());
    ASSERT_EQ(presenter.shown().size(), 1);
    EXPECT_EQ(presenter.shown().front().kind, FakeAlertPresenter::Kind::Modal);
}

TEST(FakeAlertPresenter, ClosedWindowFreesThePresenterWithoutAnAnswer)
{
    FakeAlertPresenter presenter;
    QWidget window;
    bool answered = false;
    ASSERT_TRUE(presenter.beginSheet(&window, SyncRequest, [&](int) { answered = true; }));

    EXPECT_TRUE(presenter.windowClosed());

    EXPECT_FALSE(answered);
    EXPECT_FALSE(presenter.isPresenting());
}

// The widget layer registers its presenter from an object that nothing else names.
TEST(MessageBoxAlertPresenter, IsTheSharedPresenter)
{
    // The shared instance must be the message-box presenter.
    EXPECT_NE(dynamic_cast<MessageBoxAlertPresenter*>(&AlertPresenter::sharedInstance()), nullptr);
}
