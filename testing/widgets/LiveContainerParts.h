#pragma once

#include "GUI_Layer/ViewController/ContainerPartsFactory.h"

#include "LiveQuoteSession.h"
#include "RecordingSelfStock.h"

class HuShenBaseTableViewController;
class MarketContainerController;

// The real lists and charts of a list container over a live quote session: the session's data
// service, push pool, timers and centre, and a recording self-stock list. Check
// `session.listening` before use.
struct LiveContainerParts
{
    LiveContainerParts();

    // Shows the container and waits for the first page of its list on show; null when none came.
    static HuShenBaseTableViewController* showFilled(MarketContainerController& container);
    // The code of the first row of the list's page.
    static QString firstCode(const HuShenBaseTableViewController& list);

    // Whether the fake quote server has received a request text that begins so.
    bool serverSaw(const QString& start) const;
    // Waits until the server has been asked for the code's intraday curve and snapshot (the
    // snapshot under twice the curve's id) and its day candlesticks under the column's ids.
    bool waitForChartsOf(const QString& code, long intradayId, long kLineId) const;
    // The same for the intraday curve and snapshot alone.
    bool waitForIntradayOf(const QString& code, long intradayId) const;

    LiveQuoteSession session;
    RecordingSelfStock selfStock;
    ContainerPartsFactory parts;
};
