#pragma once

#include "GUI_Layer/ViewController/ContainerPartsFactory.h"

#include "LiveQuoteSession.h"
#include "RecordingSelfStock.h"

// The real lists and charts of a list container over a live quote session: the session's data
// service, push pool, timers and centre, and a recording self-stock list. Check
// `session.listening` before use.
struct LiveContainerParts
{
    LiveContainerParts();

    // Whether the fake quote server has received a request text that begins so.
    bool serverSaw(const QString& start) const;

    LiveQuoteSession session;
    RecordingSelfStock selfStock;
    ContainerPartsFactory parts;
};
