#include "TickListMember.h"

#include "Deep_Layer/QuoteInstanceIds.h"

namespace Ids = QuoteInstanceIds;

namespace {
enum Column { Time = 1, Price = 10, DealCount = 18, Volume = 49 };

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
    static const TickListMember member =
        aShareStyle(QStringLiteral("SingleStockRightBottomViewController"), Ids::TickPushDelete, 2);
    return member;
}

const TickListMember& TickListMember::fund()
{
    static const TickListMember member = [] {
        TickListMember fund =
            aShareStyle(QStringLiteral("FundRightBottomViewController"), Ids::FundTickPushDelete, 3);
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
