#pragma once

#include <QtGlobal>

#include <deque>

// The trade side's source of instance ids, by which the session's routing tables tell its
// requesters apart. It never hands an id to the quote data service, whose request ids have their
// own allocator.
//
// The first ids are 100000, 100001, …; an id given back is handed out again before any new one,
// the oldest given back first, and only once however often it was given back. Ids are taken and
// given back on the GUI thread only (asserted in debug builds); an owner leaves the routing
// tables before it gives its id back, so a reused id never receives an earlier owner's reply.
class QVInstanceIDMan
{
public:
    static constexpr qint64 FirstInstanceID = 100000;
    // The id of an owner that holds none.
    static constexpr qint64 NoInstanceID = 0xFFFF;

    QVInstanceIDMan() = default;

    static QVInstanceIDMan& shareInstance();
    // Tests only: the shared source back to its state at creation.
    static void resetShareInstance();

    qint64 getInstanceID();
    // An id this source never handed out (65535 of an owner that holds none) is ignored.
    void unRegisterInstanceID(qint64 instanceId);

private:
    qint64 nCurInstanceID = FirstInstanceID - 1;
    std::deque<qint64> arrRecoverID;
};
