/*
 * Takes an id from the shared QVInstanceIDMan, returns it once, and lends a fresh id while none is
 * held.
 */
#include "Trade/HeldInstanceID.h"

void HeldInstanceID::take()
{
    m_id = QVInstanceIDMan::shareInstance().getInstanceID();
}

void HeldInstanceID::giveBack()
{
    if (!isHeld())
        return;
    QVInstanceIDMan::shareInstance().unRegisterInstanceID(m_id);
    m_id = QVInstanceIDMan::NoInstanceID;
}

qint64 HeldInstanceID::get() const
{
    return isHeld() ? m_id : QVInstanceIDMan::shareInstance().getInstanceID();
}
