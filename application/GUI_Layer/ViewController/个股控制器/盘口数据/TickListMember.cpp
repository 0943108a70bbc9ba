/*
 * Builds the five tick-list configurations of the single-stock page from two base styles.
 * hongKongStyle takes all four instance ids from its caller and asks for history first.
 * aShareStyle shares the A-share snapshot, history and push ids and differs only in the delete
 * instance and price decimals. fund and guZhiQiHuo start from aShareStyle and override fields.
 * Each accessor builds its member once, on its first call, and hands out a reference to that same
 * object ever after.
 */
#include "TickListMember.h"

#include "Deep_Layer/QuoteInstanceIds.h"

namespace Ids = QuoteInstanceIds;

namespace {
// The identifiers the members list in their columns.
enum Column { Time = 1, Nature = 6, Price = 10, DealCount = 18, Volume = 49, Opening = 1247699, Closing = 1378771 };

// The delete instance is also where the cancel is registered. Prices are coloured by QVTools'
// judgement of the raw price. Volumes over 9999 shares on a trade with a direction show in
// thousands.
TickListMember hongKongStyle(const QString& className, long history, long snapshot, long pushAdd, long pushDelete)
{
    TickListMember member;
    member.className = className;
    member.historyInstance = history;
    member.snapshotInstance = snapshot;
    member.pushAddInstance = pushAdd;
    member.pushDeleteInstance = pushDelete;
    member.pushDeleteRegistration = pushDelete;
    member.historyFirst = true;
    member.priceColour = TickListMember::PriceColour::Judged;
    member.volume = TickListMember::Volume::SharesWithThousands;
    member.columns = {Time, Price, Volume};
    return member;
}

QList<int> futuresColumns()
{
    return {Time, Price, Volume, Nature, Opening, Closing};
}

// The snapshot, history and add instances are the shared A-share ids. The cancel names
// `pushDelete` but is always registered under TickPushDelete. Every reply handled to its end
// redraws, and prices keep `priceDecimals` places.
TickListMember aShareStyle(const QString& className, long pushDelete, int priceDecimals)
{
    TickListMember member;
    member.className = className;
    member.snapshotInstance = Ids::TickSnapshot;
    member.historyInstance = Ids::TickHistory;
    member.pushAddInstance = Ids::TickPushAdd;
    member.pushDeleteInstance = pushDelete;
    member.pushDeleteRegistration = Ids::TickPushDelete;
    member.redrawsOnEveryReply = true;
    member.priceDecimals = priceDecimals;
    member.columns = {Time, Price, Volume, DealCount};
    member.capitalSwitch = true;
    member.capitalButtonShown = true;
    return member;
}
}

const TickListMember& TickListMember::aShare()
{
    // Two places, and the cancel names the shared A-share delete instance.
    static const TickListMember member =
        aShareStyle(QStringLiteral("SingleStockRightBottomViewController"), Ids::TickPushDelete, 2);
    return member;
}

const TickListMember& TickListMember::fund()
{
    static const TickListMember member = [] {
        TickListMember fund =
            aShareStyle(QStringLiteral("FundRightBottomViewController"), Ids::FundTickPushDelete, 3);
        // Zero-count pushes are let in and left to the invalid-row filter. The capital switch
        // stays on while its button is hidden.
        fund.takesZeroDealCount = true;
        fund.filtersInvalidRows = true;
        fund.capitalButtonShown = false;
        return fund;
    }();
    return member;
}

const TickListMember& TickListMember::gangGu()
{
    static const TickListMember member =
        hongKongStyle(QStringLiteral("GangGuRightBottomViewController"), Ids::GangGuTickHistory,
                      Ids::GangGuTickSnapshot, Ids::GangGuTickPushAdd, Ids::GangGuTickPushDelete);
    return member;
}

const TickListMember& TickListMember::meiGu()
{
    static const TickListMember member =
        hongKongStyle(QStringLiteral("MeiGuRightBottomViewController"), Ids::MeiGuTickHistory,
                      Ids::MeiGuTickSnapshot, Ids::MeiGuTickPushAdd, Ids::MeiGuTickPushDelete);
    return member;
}

// Time to the second, one decimal against the previous settlement, whole contracts and the open
// interest's columns; every trade is taken, and the list starts afresh at the opening trade.
const TickListMember& TickListMember::guZhiQiHuo()
{
    static const TickListMember member = [] {
        TickListMember futures =
            aShareStyle(QStringLiteral("GuZhiQiHuoRightBottomViewController"), Ids::FuturesTickPushDelete, 1);
        // The snapshot's previous settlement, not the previous close, colours the prices.
        futures.referenceField = 66;
        // Adds field 71, the open-interest change that the nature and open-interest columns read.
        futures.extraDataTypes = QStringLiteral(",71");
        futures.openingRestartMarket = QStringLiteral("UIFF");
        futures.takesZeroDealCount = true;
        futures.priceColour = PriceColour::JudgedShown;
        futures.volume = Volume::Contracts;
        futures.timeFormat = QStringLiteral("HH:mm:ss");
        futures.blanksMissingValues = true;
        futures.rowHeight = 22;
        futures.tableHeader = true;
        futures.highlightsSelectedRow = true;
        futures.columns = futuresColumns();
        futures.capitalSwitch = false;
        futures.capitalButtonShown = false;
        return futures;
    }();
    return member;
}
