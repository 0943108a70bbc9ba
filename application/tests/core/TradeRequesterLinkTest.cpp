/*
 * Checks TradeRequesterLink, which stands between a reply and the requester that asked for it.
 * While the requester lives, deliver reaches its OnTradeRsponceNotify and returns true. Once the
 * requester stops its replies, the link is cut, deliver returns false and the watchers are told.
 * EventLog records events from any thread under a mutex, so tests can assert their order and wait
 * for one. LinkTestRequester stops its replies in its own destructor, so a reply in progress can
 * still use its members.
 */
#include "Trade/TradeRequesterLink.h"

#include "Trade/TradeRequesterWatcher.h"
#include "Trade/TradeResponceDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Events of one test, in the order they happened, from any thread.
class EventLog
{
public:
    // The lock is released before notifying, so woken waiters can take the mutex at once to
    // re-check the log.
    void add(const std::string& event)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_events.push_back(event);
        }
        m_changed.notify_all();
    }
    // Waits (bounded) until the event is logged.
    bool waitFor(const std::string& event)
    {
        // The predicate is re-checked on every wake-up; after 10 seconds this returns false, so a
        // hung test fails instead of blocking.
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
        });
    }
    std::vector<std::string> events()
    {
        const std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

// A requester whose reply handler runs the test's step and whose destructor stops replies
// before its members go.
class LinkTestRequester : public TradeResponceDispatch
{
public:
    LinkTestRequester(EventLog& log, std::function<void(LinkTestRequester&)> onReply = {})
        : m_log(log)
        , m_onReply(std::move(onReply))
    {
    }
    // stopReplies runs here, in the derived destructor, while m_log and m_onReply still exist; the
    // log entries around it show whether it waited for a running reply.
    ~LinkTestRequester() override
    {
        m_log.add("destroying");
        stopReplies();
        m_log.add("replies stopped");
    }

    int OnTradeRsponceNotify(CTradeResponse*) override
    {
        m_log.add("reply");
        if (m_onReply)
            m_onReply(*this);
        m_log.add("reply handled");
        return 0;
    }
    // Lets a reply handler call stopReplies on its own object while that reply is still running.
    void stopFromHandler() { stopReplies(); }

private:
    EventLog& m_log;
    std::function<void(LinkTestRequester&)> m_onReply;
};

// Counts what it is told.
class CountingWatcher : public TradeRequesterWatcher
{
public:
    // Records the requester the link reports at the moment of notification; the test expects it to
    // be null already.
    void requesterGone(const TradeRequesterLink& link) override
    {
        ++told;
        requesterWhenTold = link.requester();
    }
    int told = 0;
    TradeResponceDispatch* requesterWhenTold = nullptr;
};

} // namespace

TEST(TradeRequesterLink, WatchersHearOfTheCutOnceAndLateWatchersAtOnce)
{
    EventLog log;
    auto requester = std::make_unique<LinkTestRequester>(log);
    const std::shared_ptr<TradeRequesterLink> link = requester->requesterLink().lock();
    const auto watcher = std::make_shared<CountingWatcher>();
    auto gone = std::make_shared<CountingWatcher>();
    // The same watcher registered twice, plus one that expires before the cut, must still produce
    // exactly one notification.
    link->watch(watcher);
    link->watch(watcher);
    link->watch(gone);
    gone.reset();

    requester.reset();
    EXPECT_EQ(watcher->told, 1);
    EXPECT_EQ(watcher->requesterWhenTold, nullptr) << "no reply reaches the requester any more";
    // Cutting an already cut link tells no watcher again.
    link->cut();
    EXPECT_EQ(watcher->told, 1);

    const auto late = std::make_shared<CountingWatcher>();
    // A watcher added after the cut is told immediately, on registration.
    link->watch(late);
    EXPECT_EQ(late->told, 1);
}

TEST(TradeRequesterLink, ReachesItsRequesterOnlyWhileItLives)
{
    EventLog log;
    auto requester = std::make_unique<LinkTestRequester>(log);
    const std::shared_ptr<TradeRequesterLink> link = requester->requesterLink().lock();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->requester(), requester.get());
    EXPECT_TRUE(link->deliver(nullptr));

    requester.reset();
    EXPECT_EQ(link->requester(), nullptr);
    EXPECT_FALSE(link->deliver(nullptr));
    EXPECT_EQ(log.events(),
              (std::vector<std::string>{"reply", "reply handled", "destroying", "replies stopped"}));
}

TEST(TradeRequesterLink, ARequesterDestroyedDuringItsReplyWaitsForItToFinish)
{
    EventLog log;
    // The handler blocks until the destructor has started, so the requester is deleted mid-reply;
    // the expected order shows stopReplies waited for "reply handled".
    auto* requester = new LinkTestRequester(log, [&](LinkTestRequester&) { log.waitFor("destroying"); });
    const std::shared_ptr<TradeRequesterLink> link = requester->requesterLink().lock();

    std::thread delivery([&] { link->deliver(nullptr); });
    ASSERT_TRUE(log.waitFor("reply"));
    // Deleted on the main thread while the delivery thread is still inside the handler.
    delete requester;
    delivery.join();

    EXPECT_EQ(log.events(),
              (std::vector<std::string>{"reply", "destroying", "reply handled", "replies stopped"}));
    EXPECT_FALSE(link->deliver(nullptr));
}

TEST(TradeRequesterLink, ARequesterMayStopItsRepliesFromItsOwnHandler)
{
    EventLog log;
    LinkTestRequester requester(log, [](LinkTestRequester& self) { self.stopFromHandler(); });
    const std::shared_ptr<TradeRequesterLink> link = requester.requesterLink().lock();
    // The first delivery runs the handler, which stops replies without deadlocking; the second
    // delivery finds the link cut.
    EXPECT_TRUE(link->deliver(nullptr));
    EXPECT_FALSE(link->deliver(nullptr));
}
