/*
 * Hands out rising instance ids starting at FirstInstanceID, and reuses ids given back from a
 * queue, oldest first.
 */
#include "Trade/QVInstanceIDMan.h"

#include "Platform/MainQueue.h"

#include <algorithm>

QVInstanceIDMan& QVInstanceIDMan::shareInstance()
{
    static auto* instance = new QVInstanceIDMan;
    return *instance;
}

void QVInstanceIDMan::resetShareInstance()
{
    // Assigning a fresh default over the shared object resets both the counter and the queue.
    shareInstance() = QVInstanceIDMan();
}

qint64 QVInstanceIDMan::getInstanceID()
{
    Q_ASSERT_X(MainQueue::onGuiThread(), "QVInstanceIDMan", "instance ids are taken on the GUI thread");
    if (arrRecoverID.empty())
        return ++nCurInstanceID;
    const qint64 recovered = arrRecoverID.front();
    // Every copy of the reused id is erased, so an id given back twice, leaving [100003, 100003],
    // is handed out once and the queue empties.
    arrRecoverID.erase(std::remove(arrRecoverID.begin(), arrRecoverID.end(), recovered), arrRecoverID.end());
    return recovered;
}

void QVInstanceIDMan::unRegisterInstanceID(qint64 instanceId)
{
    Q_ASSERT_X(MainQueue::onGuiThread(), "QVInstanceIDMan", "instance ids are given back on the GUI thread");
    if (instanceId < FirstInstanceID || instanceId > nCurInstanceID)
        return;
    arrRecoverID.push_back(instanceId);
}
