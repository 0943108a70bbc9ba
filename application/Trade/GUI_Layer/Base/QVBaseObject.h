#pragma once

#include "Trade/QVInstanceIDMan.h"
#include "Trade/TradeResponceDispatch.h"

#include <QtGlobal>

// The base of the trade side's request owners that are neither views nor windows (accounts,
// account caches, the trading-day calendar): an instance id from QVInstanceIDMan, taken at
// creation on the GUI thread and kept for the object's whole life, never given back, and a reply
// handler that ignores every reply.
class QVBaseObject : public TradeResponceDispatch
{
public:
    // An object that holds no id.
    static constexpr qint64 NoInstanceID = QVInstanceIDMan::NoInstanceID;

    QVBaseObject();

    qint64 getInstanceID();
    // Answers 1.
    int OnTradeRsponceNotify(CTradeResponse* response) override;

private:
    qint64 nInstanceID = NoInstanceID;
};
