#include "Trade/TradeLinkState.h"

#include <algorithm>
#include <utility>

void TradeLinkState::reconnectBegan(quint64 firstLink)
{
    const std::lock_guard lock(m_mutex);
    m_reconnectFirst = firstLink;
    // Its own link's refusal may have come on a delivery thread before the library's call returned.
    m_reconnectOpen = m_newestRefused < firstLink;
    m_ticksWaited = 0;
    downUntilLoginOf(firstLink);
}

void TradeLinkState::loggedIn(quint64 link)
{
    const std::lock_guard lock(m_mutex);
    named(link);
    m_loggedIn = std::max(m_loggedIn, link);
}

void TradeLinkState::linkLost(quint64 link, bool isNamed)
{
    const std::lock_guard lock(m_mutex);
    if (isNamed)
        named(link);
    downUntilLoginOf(link + 1);
    // The newest known when an unnamed loss was told may be the link the reconnect replaced.
    if (endsReconnect(isNamed ? link : link + 1))
        lostUntilLoginOf(std::max(link, m_reconnectFirst) + 1);
}

bool TradeLinkState::loginRefused(quint64 link, quint64 newestKnown)
{
    const std::lock_guard lock(m_mutex);
    if (link != 0 && link < m_reconnectFirst)
        return false;
    // A login phase comes before its link's login completes: an unnamed one is of a link after the
    // last login, and of the reconnect's when one is open.
    const quint64 refused = link != 0 ? link
                                      : std::max({newestKnown, m_loggedIn + 1, m_reconnectOpen ? m_reconnectFirst : 0});
    named(refused);
    m_newestRefused = std::max(m_newestRefused, refused);
    endsReconnect(refused);
    // Before the first login there is no link to count: the login window tells the failure.
    if (m_loggedIn != 0 && refused > m_loggedIn)
        lostUntilLoginOf(refused);
    return true;
}

void TradeLinkState::linkWedged(quint64 link)
{
    const std::lock_guard lock(m_mutex);
    named(link);
    endsReconnect(link);
    // Its own late login cannot make it good again: it answers nothing.
    lostUntilLoginOf(link + 1);
}

bool TradeLinkState::tick()
{
    const std::lock_guard lock(m_mutex);
    // A late login of its link is still taken.
    if (underWay() && ++m_ticksWaited > m_reconnectTicks && endsReconnect(m_reconnectFirst))
        lostUntilLoginOf(m_reconnectFirst);
    // A loss a login has mended since, or one a reconnect is mending, is no longer told.
    return std::exchange(m_lossToTell, false) && givenUp();
}

void TradeLinkState::setNetworkDown(bool down)
{
    const std::lock_guard lock(m_mutex);
    m_networkDown = down;
}

bool TradeLinkState::networkDown() const
{
    return locked([this] { return m_networkDown; });
}

bool TradeLinkState::reconnectUnderWay() const
{
    return locked([this] { return underWay(); });
}

bool TradeLinkState::linkGivenUp() const
{
    return locked([this] { return givenUp(); });
}

bool TradeLinkState::countsLinkLost() const
{
    return locked([this] { return countsLost(); });
}

bool TradeLinkState::showsLinkLost() const
{
    return locked([this] { return m_loggedIn < m_downUntilLoginOf || countsLost(); });
}

quint64 TradeLinkState::loggedInLink() const
{
    return locked([this] { return m_loggedIn; });
}

quint64 TradeLinkState::newestNamed() const
{
    return locked([this] { return m_newestNamed; });
}

void TradeLinkState::named(quint64 link)
{
    m_newestNamed = std::max(m_newestNamed, link);
}

void TradeLinkState::downUntilLoginOf(quint64 link)
{
    m_downUntilLoginOf = std::max(m_downUntilLoginOf, link);
}

void TradeLinkState::lostUntilLoginOf(quint64 link)
{
    m_lostUntilLoginOf = std::max(m_lostUntilLoginOf, link);
    downUntilLoginOf(link);
    m_lossToTell = true;
}

bool TradeLinkState::endsReconnect(quint64 link)
{
    if (!underWay() || link < m_reconnectFirst)
        return false;
    m_reconnectOpen = false;
    return true;
}
