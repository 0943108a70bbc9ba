/*
 * Checks how QVBaseTradeView passes its lifecycle hooks (appear, disappear, data reloads, clears
 * and skin reloads) through a tree of nested RecordingTradeViews, and which views in the tree must
 * get them. RecordingTradeView writes each hook name, clear kind and reply type into a log. The
 * log can be shared, so it can still be read after its view is deleted. makeTree splits a tree
 * into reachable (shown) and unreachable (hidden) views, and each test builds its own tree with or
 * without a logged-in account. Further tests cover instance-id reuse, loading a layout by name,
 * the background colour, and how a trade reply is handed to the GUI thread and dropped when its
 * view has gone.
 */
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include "Trade/QVInstanceIDMan.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeRequesterLink.h"
#include "Trade/UserManager.h"

#include "FakeEngineSink.h"
#include "FreshInstanceIds.h"
#include "MainQueueDrain.h"
#include "QStringPrinting.h"
#include "RecordingTradeView.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Used both to tag fake engine replies and as the request type, so a reply that reaches a view can
// be matched in its log.
constexpr int StockQuery = 1025;

// The hook names a recording view logged, in the order they ran.
QStringList hooksOf(const RecordingTradeView* view)
{
    return view->log().hooks;
}

// Reply data that says when its last reference went.
class WatchedReplyData : public CTradeReplyData
{
public:
    // Sets the flag through the reference when the last reference to the data goes, so a test can
    // see a reply freed after its view went. The reply type is StockQuery, like the other replies.
    explicit WatchedReplyData(bool& released)
        : m_released(released)
    {
        SetReplyType(StockQuery);
    }
    ~WatchedReplyData() override { m_released = true; }

private:
    // A reference, so the test's flag must be declared before the reply and outlive it.
    bool& m_released;
};

// A nested view whose skin reload does something to the view after it.
class SiblingChangingView : public RecordingTradeView
{
public:
    // change runs while the parent is still walking its children, so a test can alter the next
    // sibling in the middle of the walk.
    SiblingChangingView(QWidget* parent, const UserManager* users, std::function<void()> change)
        : RecordingTradeView(parent, users)
        , m_change(std::move(change))
    {
    }

    void reloadThemes() override
    {
        RecordingTradeView::reloadThemes();
        // Runs after the recorded reload, so this view's hook is logged before the sibling
        // changes.
        m_change();
    }

private:
    std::function<void()> m_change;
};

} // namespace

// On the first didAppear, each reachable view logs didAppear then didLoad and becomes
// trade-visible, with no clear even though no account is logged in. Hidden views log nothing and
// stay not visible.
TEST(QVBaseTradeView, TheFirstAppearanceLoadsTheWholeShownTreeWithoutClearingEvenWithoutAnAccount)
{
    const UserManager noAccount;
    const RecordingTradeView::Tree tree = RecordingTradeView::makeTree(&noAccount);
    tree.root->didAppear();

    for (const RecordingTradeView* view : tree.reachable()) {
        EXPECT_EQ(hooksOf(view), (QStringList{"didAppear", "didLoad"}));
        EXPECT_TRUE(view->isDidLoad());
        EXPECT_TRUE(view->isTradeVisible());
    }
    for (const RecordingTradeView* view : tree.unreachable()) {
        EXPECT_TRUE(hooksOf(view).isEmpty());
        EXPECT_FALSE(view->isTradeVisible());
    }
}

// On a second appearance, each reachable view gets one ClearKindReload clear when there is no
// active account, and no clear with a logged-in real account. didLoad is not repeated in either
// case.
TEST(QVBaseTradeView, ALaterAppearanceClearsWithKind1OnlyWithoutAnActiveAccount)
{
    TradeAccountFixture withAccount;
    withAccount.logIn(TradeAccountFixture::realAccount());
    const UserManager noAccount;
    const struct
    {
        const UserManager* users;
        QList<qint64> kinds;
    } cases[] = {{&noAccount, {QVBaseTradeView::ClearKindReload}}, {&withAccount.users, {}}};

    for (const auto& c : cases) {
        const RecordingTradeView::Tree tree = RecordingTradeView::makeTree(c.users);
        tree.root->didAppear();
        tree.root->didDisappear();
        // Emptied so that only the hooks of the second appearance are counted.
        for (RecordingTradeView* view : tree.all())
            view->clearLog();
        tree.root->didAppear();

        for (const RecordingTradeView* view : tree.reachable()) {
            EXPECT_EQ(view->log().clearKinds, c.kinds);
            EXPECT_EQ(view->log().count("didLoad"), 0) << "loaded once";
        }
        for (const RecordingTradeView* view : tree.unreachable())
            EXPECT_TRUE(hooksOf(view).isEmpty());
    }
}

// Each hook, run on the root, must be logged exactly once by every reachable view and not at all
// by hidden ones.
TEST(QVBaseTradeView, EveryHookReachesTheShownTreeAndNoHiddenView)
{
    const UserManager noAccount;
    const struct
    {
        const char* hook;
        std::function<void(QVBaseTradeView&)> run;
    } hooks[] = {
        {"didDisappear", [](QVBaseTradeView& v) { v.didDisappear(); }},
        {"reloadQuotaData", [](QVBaseTradeView& v) { v.reloadQuotaData(); }},
        {"reloadTradeData", [](QVBaseTradeView& v) { v.reloadTradeData(); }},
        {"shouldClearTradeDataWithType", [](QVBaseTradeView& v) { v.shouldClearTradeDataWithType(0); }},
        {"reloadThemes", [](QVBaseTradeView& v) { v.reloadThemes(); }},
    };
    for (const auto& h : hooks) {
        const RecordingTradeView::Tree tree = RecordingTradeView::makeTree(&noAccount);
        // The tree appears first so its views are trade-visible. Otherwise the reloads would stop
        // at the root, as the next test shows.
        tree.root->didAppear();
        for (RecordingTradeView* view : tree.all())
            view->clearLog();
        h.run(*tree.root);

        for (const RecordingTradeView* view : tree.reachable())
            EXPECT_EQ(view->log().count(h.hook), 1) << h.hook;
        for (const RecordingTradeView* view : tree.unreachable())
            EXPECT_TRUE(hooksOf(view).isEmpty()) << h.hook;
    }
}

// SiblingChangingView is created first, so its reload runs before the one on later and hides or
// deletes later. The view changed in the middle of the walk must then get no hook.
TEST(QVBaseTradeView, AViewThatAHookHidesOrDeletesBeforeItsTurnGetsNothing)
{
    const UserManager noAccount;
    const struct
    {
        const char* change;
        std::function<void(QPointer<RecordingTradeView>&)> apply;
    } cases[] = {
        {"hidden", [](QPointer<RecordingTradeView>& later) { later->hide(); }},
        {"deleted", [](QPointer<RecordingTradeView>& later) { delete later.data(); }},
    };
    for (const auto& c : cases) {
        RecordingTradeView root(nullptr, &noAccount);
        // Goes null if the view is deleted. The delete case hands QPointer's raw pointer to
        // delete.
        QPointer<RecordingTradeView> later;
        new SiblingChangingView(&root, &noAccount, [&] { c.apply(later); });
        later = new RecordingTradeView(&root, &noAccount);
        // The shared log outlives the view, so the deleted case can still be checked.
        const std::shared_ptr<const RecordingTradeView::Log> laterLog = later->sharedLog();

        root.reloadThemes();
        EXPECT_TRUE(laterLog->hooks.isEmpty()) << c.change;
    }
}

// Before any appearance the root is not visible. Its reloads are logged on the root only, with no
// clear and nothing passed down.
TEST(QVBaseTradeView, ReloadsOfAViewNotVisibleStopThere)
{
    const UserManager noAccount;
    const RecordingTradeView::Tree tree = RecordingTradeView::makeTree(&noAccount);
    tree.root->reloadTradeData();
    tree.root->reloadQuotaData();
    EXPECT_EQ(hooksOf(tree.root.get()), (QStringList{"reloadTradeData", "reloadQuotaData"}));
    EXPECT_TRUE(tree.root->log().clearKinds.isEmpty());
    EXPECT_TRUE(hooksOf(tree.shown).isEmpty());

    // A shown nested view that has disappeared on its own stops them too.
    tree.root->didAppear();
    // Only the nested view disappears. The root's next reload clears with ClearKindReload (there
    // is no account) and passes the reload on. The nested view logs it but does not pass it
    // further down.
    tree.shown->didDisappear();
    for (RecordingTradeView* view : tree.all())
        view->clearLog();
    tree.root->reloadTradeData();
    EXPECT_EQ(tree.root->log().clearKinds, QList<qint64>{QVBaseTradeView::ClearKindReload});
    EXPECT_EQ(hooksOf(tree.shown), QStringList{"reloadTradeData"});
    EXPECT_TRUE(hooksOf(tree.shownInShown).isEmpty());
}

// Each clear cause maps to one kind (AppClose to ClearKindAppClose, Logout to ClearKindLogout). It
// reaches every reachable view even though none has appeared yet.
TEST(QVBaseTradeView, AClearCauseReachesEveryShownViewVisibleOrNot)
{
    const UserManager noAccount;
    const struct
    {
        qint64 cause;
        qint64 kind;
    } cases[] = {{QVBaseTradeView::ClearCauseAppClose, QVBaseTradeView::ClearKindAppClose},
                 {QVBaseTradeView::ClearCauseLogout, QVBaseTradeView::ClearKindLogout}};
    for (const auto& c : cases) {
        const RecordingTradeView::Tree tree = RecordingTradeView::makeTree(&noAccount);
        tree.root->shouldClearTradeDataWithType(c.cause);
        for (const RecordingTradeView* view : tree.reachable())
            EXPECT_EQ(view->log().clearKinds, QList<qint64>{c.kind}) << "cause " << c.cause;
        for (const RecordingTradeView* view : tree.unreachable())
            EXPECT_TRUE(hooksOf(view).isEmpty());
    }
}

// With a fresh id source the first view gets 100000 and the second 100001. A view holds its id for
// its whole life. Once first is reset, 100000 is handed out again. Each temporary on the last two
// lines gives it back at the end of its full expression, so the next temporary gets 100000 too.
TEST(QVBaseTradeView, AViewMadeAfterAnotherWentTakesItsId)
{
    const FreshInstanceIds fresh;
    const UserManager noAccount;
    auto first = std::make_unique<QVBaseTradeView>(nullptr, &noAccount);
    const QVBaseTradeView second(nullptr, &noAccount);
    EXPECT_EQ(first->getInstanceID(), 100000);
    EXPECT_EQ(first->getInstanceID(), 100000) << "held, not fresh";
    EXPECT_EQ(second.getInstanceID(), 100001);

    first.reset();
    EXPECT_EQ(QVBaseTradeView(nullptr, &noAccount).getInstanceID(), 100000);
    EXPECT_EQ(QVBaseTradeView(nullptr, &noAccount).getInstanceID(), 100000) << "given back again";
}

// Each registered name builds a widget. loadFormNibName returns it only if it is a view of the
// requested class (the template argument, or QVBaseTradeView by default). Otherwise the built
// widget is deleted, and the QPointer plain then reads null. An unregistered name gives null.
TEST(QVBaseTradeView, LoadsTheLayoutOfItsNameOnlyWhenItBuildsAViewOfTheClass)
{
    TradeLayoutRegistry layouts;
    QPointer<QWidget> plain;
    layouts.registerLayout(QStringLiteral("RecordingTradeView"), [] { return new RecordingTradeView; });
    layouts.registerLayout(QStringLiteral("PlainView"), [&plain] {
        plain = new QWidget;
        return plain.data();
    });

    const std::unique_ptr<RecordingTradeView> exact(
        QVBaseTradeView::loadFormNibName<RecordingTradeView>(QStringLiteral("RecordingTradeView"), &layouts));
    const std::unique_ptr<QVBaseTradeView> base(
        QVBaseTradeView::loadFormNibName(QStringLiteral("RecordingTradeView"), &layouts));
    EXPECT_NE(exact, nullptr);
    EXPECT_NE(base, nullptr) << "a subclass counts";
    EXPECT_EQ(QVBaseTradeView::loadFormNibName(QStringLiteral("PlainView"), &layouts), nullptr);
    EXPECT_TRUE(plain.isNull()) << "what was built and not returned is gone";
    EXPECT_EQ(QVBaseTradeView::loadFormNibName(QStringLiteral("Unknown"), &layouts), nullptr);
}

// By default the name is empty and the colour invalid. A colour that is set is read back and fills
// the view, checked at the centre pixel of a 40x20 grab.
TEST(QVBaseTradeView, ItsBackgroundColourIsKeptAndPainted)
{
    const UserManager noAccount;
    QVBaseTradeView view(nullptr, &noAccount);
    view.resize(40, 20);
    EXPECT_EQ(view.viewName(), QStringLiteral(""));
    EXPECT_FALSE(view.jyBackgroundColor().isValid());

    view.setJyBackgroundColor(QColor(0x1E, 0x22, 0x2B));
    EXPECT_EQ(view.jyBackgroundColor(), QColor(0x1E, 0x22, 0x2B));
    EXPECT_EQ(view.grab().toImage().pixelColor(20, 10), QColor(0x1E, 0x22, 0x2B));
}

// The weak link is locked for the sink, and feed returns 0 when deliver accepts the reply. The
// view's handler has not run when feed returns; waitFor polls until it runs, and the log records
// that it ran on the GUI thread. The plain base returns 1 for a null reply.
TEST(QVBaseTradeView, AReplyHandedOverOnATradeThreadRunsOnTheGuiThread)
{
    const UserManager noAccount;
    RecordingTradeView view(nullptr, &noAccount);
    const std::shared_ptr<TradeRequesterLink> link = view.requesterLink().lock();
    FakeEngineSink sink([&link](CQLBaseResponse& response) {
        return link->deliver(static_cast<CTradeResponse*>(&response)) ? 0 : -1;
    });

    EXPECT_EQ(sink.feed(FakeEngineSink::reply(StockQuery, 7)), 0);
    EXPECT_TRUE(view.log().replyTypes.isEmpty()) << "not on the trade thread";
    ASSERT_TRUE(waitFor([&view] { return !view.log().replyTypes.isEmpty(); }));
    EXPECT_EQ(view.log().replyTypes, QList<unsigned short>{StockQuery});
    EXPECT_EQ(view.log().repliesOnGuiThread, QList<bool>{true});
    EXPECT_EQ(QVBaseTradeView(nullptr, &noAccount).OnTradeRsponceNotify(nullptr), 1) << "the base ignores replies";
}

// The view is deleted after the reply is handed over but before the GUI-side call runs. That call
// must log nothing and must still let the reply data go, which sets released.
TEST(QVBaseTradeView, AReplyHandedOverToAViewThatWentRunsNothingAndIsReleased)
{
    const UserManager noAccount;
    auto view = std::make_unique<RecordingTradeView>(nullptr, &noAccount);
    const std::shared_ptr<const RecordingTradeView::Log> log = view->sharedLog();
    // Captures the unique_ptr by reference. It is only called during feed, while the view still
    // exists.
    FakeEngineSink sink([&view](CQLBaseResponse& response) {
        return view->OnTradeRsponceNotify(static_cast<CTradeResponse*>(&response));
    });
    bool released = false;
    auto response = std::make_unique<CTradeResponse>();
    response->SetTradeReplyPacket(new WatchedReplyData(released));

    sink.feed(std::move(response));
    EXPECT_FALSE(released) << "the hand-over holds the reply";
    view.reset();
    EXPECT_TRUE(waitFor([&released] { return released; }));
    EXPECT_TRUE(log->replyTypes.isEmpty());
}

// A view that goes with a request under way and a later view under the same id: neither the
// reply handed over before the first view went nor the one that arrives after reaches anybody,
// while a live view's reply on the same road does.
TEST(QVBaseTradeView, AReplyOfAViewThatWentNeverReachesTheViewThatTookItsId)
{
    const FreshInstanceIds fresh;
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    // Sends a StockQuery request tagged with the requester's instance id and delegate, then
    // returns the session's context id for it, which the fake reply below uses to route back.
    const auto send = [&](RecordingTradeView& requester) {
        TradeRequest request(&accounts.users);
        request.setNsInsid(requester.getInstanceID());
        request.setDelegate(&requester);
        request.setRequestParamInteger(TradeRequest::ReqTypeKey, StockQuery);
        account->sendRequest(&request);
        return session.lastContextId();
    };
    RecordingTradeView witness(nullptr, &accounts.users);
    auto old = std::make_unique<RecordingTradeView>(nullptr, &accounts.users);
    const qint64 oldId = old->getInstanceID();
    const std::shared_ptr<const RecordingTradeView::Log> oldLog = old->sharedLog();
    // Two requests from the doomed view: one answered before it goes, one after.
    const unsigned int handedOver = send(*old);
    const unsigned int late = send(*old);
    const unsigned int witnessed = send(witness);
    ASSERT_NE(handedOver, late);

    // Answered while old is alive, so this reply is handed over but has not run yet.
    TradeAccountFixture::deliver(*account, FakeEngineSink::reply(StockQuery, handedOver));
    old.reset();
    // Deleting the view must remove its id from the session's delegate table.
    EXPECT_FALSE(session.dicInsID2ReqDelegate().contains(oldId)) << "it left the tables as it went";
    RecordingTradeView successor(nullptr, &accounts.users);
    ASSERT_EQ(successor.getInstanceID(), oldId);

    // Arrives under the reused id and must not reach the successor. The witness's reply on the
    // same path still must reach the witness.
    TradeAccountFixture::deliver(*account, FakeEngineSink::reply(StockQuery, late));
    TradeAccountFixture::deliver(*account, FakeEngineSink::reply(StockQuery, witnessed));
    // Runs every queued hand-over before the logs are read.
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_TRUE(oldLog->replyTypes.isEmpty());
    EXPECT_TRUE(successor.log().replyTypes.isEmpty());
    EXPECT_EQ(witness.log().replyTypes, QList<unsigned short>{StockQuery});
}
