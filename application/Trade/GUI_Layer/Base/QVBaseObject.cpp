/*
 * Gives each object one instance id at construction, reuses it afterwards, and answers 1 to every
 * trade reply.
 */
#include "Trade/GUI_Layer/Base/QVBaseObject.h"

QVBaseObject::QVBaseObject()
{
    getInstanceID();
}

qint64 QVBaseObject::getInstanceID()
{
    if (nInstanceID == NoInstanceID)
        nInstanceID = QVInstanceIDMan::shareInstance().getInstanceID();
    return nInstanceID;
}

int QVBaseObject::OnTradeRsponceNotify(CTradeResponse*)
{
    return 1;
}
