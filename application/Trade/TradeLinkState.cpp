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
}

void TradeLinkState::loggedIn(quint64 link)
{
    const std::lock_guard lock(m_mutex);
    m_loggedIn = std::max(m_loggedIn, link);
}

void TradeLinkState::linkLost(quint64 link, bool named)
{
    const std::lock_guard lock(m_mutex);
    // The newest known when an unnamed loss was told may be the link the reconnect replaced.
    endReconnectIfOwn(named ? link : link + 1);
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
    m_newestRefused = std::max(m_newestRefused, refused);
    endReconnectIfOwn(refused);
    // Before the first login there is no link to count: the login window tells the failure.
    if (m_loggedIn != 0 && refused > m_loggedIn) {
        m_lostUntilLoginOf = std::max(m_lostUntilLoginOf, refused);
        m_lossToTell = true;
    }
    return true;
}

void TradeLinkState::linkWedged(quint64 link)
{
    const std::lock_guard lock(m_mutex);
    endReconnectIfOwn(link);
    // Its own late login cannot make it good again: it answers nothing.
    m_lostUntilLoginOf = std::max(m_lostUntilLoginOf, link + 1);
    m_lossToTell = true;
}

bool TradeLinkState::tick()
{
    const std::lock_guard lock(m_mutex);
    if (underWay() && ++m_ticksWaited > m_reconnectTicks) {
        // A late login of its link is still taken.
        m_reconnectOpen = false;
        m_lostUntilLoginOf = std::max(m_lostUntilLoginOf, m_reconnectFirst);
        m_lossToTell = true;
    }
    return std::exchange(m_lossToTell, false);
}

void TradeLinkState::setNetworkDown(bool down)
{
    const std::lock_guard lock(m_mutex);
    m_networkDown = down;
}

bool TradeLinkState::networkDown() const
{
    const std::lock_guard lock(m_mutex);
    return m_networkDown;
}

bool TradeLinkState::reconnectUnderWay() const
{
    const std::lock_guard lock(m_mutex);
    return underWay();
}

bool TradeLinkState::linkGivenUp() const
{
    const std::lock_guard lock(m_mutex);
    return givenUp();
}

bool TradeLinkState::countsLinkLost() const
{
    const std::lock_guard lock(m_mutex);
    return !underWay() && (m_networkDown || m_loggedIn < m_lostUntilLoginOf);
}

quint64 TradeLinkState::loggedInLink() const
{
    const std::lock_guard lock(m_mutex);
    return m_loggedIn;
}

void TradeLinkState::endReconnectIfOwn(quint64 link)
{
    if (underWay() && link >= m_reconnectFirst)
        m_reconnectOpen = false;
}
