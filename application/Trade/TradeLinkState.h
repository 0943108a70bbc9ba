#pragma once

#include <QtGlobal>

#include <mutex>

// The one place that decides whether a reconnect is under way and whether the session counts its
// link lost. Links are the library's serials, which only grow; every loss, refusal, login and
// time-out is applied to the link it names, so an event of a link a reconnect replaced leaves that
// reconnect alone.
//
// A reconnect's own links are those from its first one on. It is under way until one of them
// logs in, is lost, has its login refused or wedged, or until its login has waited too many ticks.
// Ended so, without its login, it leaves the link counted lost until a later login, whatever the
// loss before it was. A time-out counts its link lost until a later link logs in; a refused login
// after a first one counts its link lost until that link or a later one logs in. Meanwhile nothing
// more goes out and the user is asked to reconnect; the network's flag counts too. While a
// reconnect is under way nothing counts lost.
//
// What the user is shown: the link is down from any loss (a drop, a time-out, a refusal, a link a
// reconnect closed) until a later login, and lost while it is down or counts lost.
//
// Thread-safe: logins and refusals come on the library's delivery threads, the rest on the GUI
// thread.
class TradeLinkState
{
public:
    explicit TradeLinkState(int reconnectTicks) : m_reconnectTicks(reconnectTicks) {}

    // The links from firstLink on are the new reconnect's own; the link before them is closed.
    void reconnectBegan(quint64 firstLink);
    void loggedIn(quint64 link);
    // A loss handled. Named: the library told its link; else link is the newest known then, and
    // ends a reconnect whose first link follows it too.
    void linkLost(quint64 link, bool named);
    // A login phase refused; unnamed (0): of the newest link. False for a link a reconnect
    // replaced: it failed nothing the user still waits on, and no failure is told.
    bool loginRefused(quint64 link, quint64 newestKnown);
    // A time-out: a request of the link went unanswered too long.
    void linkWedged(quint64 link);
    // One tick of the session timer; true when a loss of its own came since the last one (a
    // wedge, a refusal, a reconnect given up or its own link lost) and still counts: the user is
    // asked anew.
    bool tick();
    void setNetworkDown(bool down);

    bool networkDown() const;
    bool reconnectUnderWay() const;
    // The session's own verdict, the network's flag apart; false while a reconnect is under way.
    bool linkGivenUp() const;
    // Given up, or the network flagged down; false while a reconnect is under way.
    bool countsLinkLost() const;
    // What the user is shown: no login since the last loss, or the link counts lost.
    bool showsLinkLost() const;
    quint64 loggedInLink() const;
    // The newest link any event named.
    quint64 newestNamed() const;

private:
    template <class Read>
    auto locked(Read read) const
    {
        const std::lock_guard lock(m_mutex);
        return read();
    }
    bool underWay() const { return m_reconnectOpen && m_loggedIn < m_reconnectFirst; }
    bool givenUp() const { return !underWay() && m_loggedIn < m_lostUntilLoginOf; }
    bool countsLost() const { return !underWay() && (m_networkDown || m_loggedIn < m_lostUntilLoginOf); }
    void named(quint64 link);
    // Nothing shown up until a login of this link or a later one.
    void downUntilLoginOf(quint64 link);
    // Counted lost until a login of this link or a later one, and told at the next tick.
    void lostUntilLoginOf(quint64 link);
    // True when the link is one of an open reconnect's own, which ends then.
    bool endsReconnect(quint64 link);

    const int m_reconnectTicks;
    mutable std::mutex m_mutex;
    quint64 m_loggedIn = 0;          // the link of the last login taken
    quint64 m_newestNamed = 0;
    quint64 m_downUntilLoginOf = 0;  // shown lost until a login of this link or a later one
    quint64 m_lostUntilLoginOf = 0;  // counted lost until a login of this link or a later one
    quint64 m_reconnectFirst = 0;    // the newest reconnect's first link, kept once it ended
    bool m_reconnectOpen = false;    // neither lost, refused, wedged nor given up
    quint64 m_newestRefused = 0;     // the newest link whose login was refused
    int m_ticksWaited = 0;
    bool m_lossToTell = false;
    bool m_networkDown = false;
};
