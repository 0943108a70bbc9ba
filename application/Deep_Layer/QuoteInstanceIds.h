#pragma once

#include <algorithm>
#include <array>

// Instance ids that fixed requesters (singletons and fixed views) use for every request.
// Fresh ids (QVTools::longFromTimeStamp) never fall on one of these. A subsystem with a
// fixed id of its own adds it here and to Fixed.
namespace QuoteInstanceIds
{
// The self-stock and recently-viewed containers' right columns (both use the same ids): the
// selected stock's intraday chart and its reference index's, each with its snapshot under twice
// the id. A container's charts leave the data service when it disappears, and every chart
// checks the stock of each reply it hears.
inline constexpr long SelfStockIntraday = 111;
inline constexpr long SelfStockReferenceIntraday = 112;
inline constexpr long SelfStockIntradaySnapshot = 2 * SelfStockIntraday;
inline constexpr long SelfStockReferenceIntradaySnapshot = 2 * SelfStockReferenceIntraday;
// The A-share and fund container's right column: its intraday chart (curve, and the snapshot
// under twice the id) and its day candlestick chart.
inline constexpr long HuShenAIntraday = 211;
inline constexpr long HuShenAKLine = 212;
inline constexpr long HuShenAIntradaySnapshot = 2 * HuShenAIntraday;
// The index container's right column, likewise.
inline constexpr long GuZhiIntraday = 241;
inline constexpr long GuZhiKLine = 242;
inline constexpr long GuZhiIntradaySnapshot = 2 * GuZhiIntraday;
// The sector container's right column: the sector's intraday chart and the member stock's (each
// with its snapshot under twice the id). 222 is also the self-stock chart's snapshot id (2 x 111):
// the member chart checks the stock of every reply it hears.
inline constexpr long SectorIntraday = 221;
inline constexpr long SectorMemberIntraday = 222;
inline constexpr long SectorIntradaySnapshot = 2 * SectorIntraday;
inline constexpr long SectorMemberIntradaySnapshot = 2 * SectorMemberIntraday;
// The Hong Kong and US containers' right columns, likewise.
inline constexpr long GangGuIntraday = 242001;
inline constexpr long GangGuKLine = 242002;
inline constexpr long GangGuIntradaySnapshot = 2 * GangGuIntraday;
inline constexpr long MeiGuIntraday = 241001;
inline constexpr long MeiGuKLine = 241002;
inline constexpr long MeiGuIntradaySnapshot = 2 * MeiGuIntraday;
// Candlestick charts: a chart's pages go under its id and its refreshes under the id + 1 (the
// page charts keep the default; the market pages' small charts use 212, 242, 241002 and
// 242002). Pushed bars go under KLinePush, whatever instance the subscription names.
inline constexpr long SmallKLineRefreshA = 213;
inline constexpr long SmallKLineRefreshB = 243;
inline constexpr long KLineDefault = 1045;
inline constexpr long KLineRefreshDefault = KLineDefault + 1;
inline constexpr long KLinePush = 10131;
inline constexpr long SmallKLineRefreshC = 241003;
inline constexpr long SmallKLineRefreshD = 242003;
// Sector look-ups: by code (sector-stocks list), by name (both sector lists), by code
// (sector-constituents lists).
inline constexpr long SectorLookupByCode = 9090;
inline constexpr long SectorLookupByName = 9091;
inline constexpr long ConstituentsLookupByCode = 90901;
inline constexpr long SubscribeDataPool = 10001;
inline constexpr long KeyboardSearch = 10070;
inline constexpr long SelfStockMarketLookup = 10087;
inline constexpr long ServerInit = 10100;
// Intraday charts: every subscribed view hears the pushed minutes under this id.
inline constexpr long IntradayPush = 10101;
// Capital-flow chart: pushes arrive under the push request's id; the add and delete texts name
// their own instances; every snapshot goes under one id.
inline constexpr long CapitalFlowPush = 10200;
inline constexpr long CapitalFlowPushAdd = 200101;
inline constexpr long CapitalFlowPushDelete = 200111;
inline constexpr long CapitalFlowSnapshot = 67658854;
inline constexpr long ChartPushAdd = 20010;
inline constexpr long ChartPushDelete = 20011;
// The A-share and fund pages' intraday chart: its curve, and its snapshot under twice the id.
inline constexpr long AShareIntraday = 311;
inline constexpr long AShareIntradaySnapshot = 2 * AShareIntraday;
inline constexpr long FundIntraday = AShareIntraday;
inline constexpr long FundIntradaySnapshot = AShareIntradaySnapshot;
// The US stock page's intraday chart: its curve, and its snapshot under twice the id.
inline constexpr long MeiGuPageIntraday = 14185;
inline constexpr long MeiGuPageIntradaySnapshot = 2 * MeiGuPageIntraday;
// The HK stock page's intraday chart, likewise.
inline constexpr long GangGuPageIntraday = 13179;
inline constexpr long GangGuPageIntradaySnapshot = 2 * GangGuPageIntraday;
// The HK and major-index page's intraday chart shares them too.
inline constexpr long GangGuZhiShuIntraday = AShareIntraday;
inline constexpr long GangGuZhiShuIntradaySnapshot = AShareIntradaySnapshot;
// The index page's intraday chart: its curve, and its snapshot under twice the id.
inline constexpr long IndexPageIntraday = 321;
inline constexpr long IndexPageIntradaySnapshot = 2 * IndexPageIntraday;
// The index-futures page's intraday chart: its curve, and its snapshot under twice the id.
inline constexpr long FuturesIntraday = 331;
inline constexpr long FuturesIntradaySnapshot = 2 * FuturesIntraday;
// The sector page's intraday chart shares them.
inline constexpr long SectorPageIntraday = FuturesIntraday;
inline constexpr long SectorPageIntradaySnapshot = FuturesIntradaySnapshot;
// An intraday view whose host gave no id: its curve, and its snapshot under twice the id.
inline constexpr long IntradayDefault = 100044;
inline constexpr long StaticCodeTables = 123456;
inline constexpr long IntradaySnapshotDefault = 2 * IntradayDefault;
// Code lists: a sorted page of a block's members, and every code of one market.
inline constexpr long CodeListBlock = 300000;
inline constexpr long CodeListAllCodes = 300001;
inline constexpr long HistoryIntraday = 316543;
inline constexpr long StatusBarShanghaiIndex = 4000001;
inline constexpr long StatusBarShenzhenIndex = 4000002;
inline constexpr long StatusBarGrowthIndex = 4000003;
// Snapshots of the single-stock page's top panels: the A-share panel's snapshot, share counts
// and net assets; the fund panel; the US and HK stock panels; the index-futures panel's index
// (its contract goes under ChartPushAdd, as do the index-family panels').
inline constexpr long AShareTopSnapshot = 10010000;
inline constexpr long AShareTopShares = 10011000;
inline constexpr long AShareTopNetAssets = 10012000;
inline constexpr long FundTopSnapshot = 20010000;
inline constexpr long MeiGuTop1 = 2016072901;
inline constexpr long MeiGuTop2 = 2016072902;
inline constexpr long MeiGuTop3 = 2016072903;
inline constexpr long GangGuTop1 = 2016071101;
inline constexpr long GangGuTop2 = 2016071102;
inline constexpr long GangGuTop3 = 2016071103;
inline constexpr long GangGuTop4 = 2016071104;
inline constexpr long GangGuTop5 = 2016071105;
inline constexpr long FuturesTopIndex = 20009;
// Tick lists: the A-share, fund and index-futures lists share their snapshot, history and cancel
// ids (the push request names FundTopSnapshot, the fund and futures cancels name
// FundTickPushDelete and FuturesTickPushDelete); the HK and US lists have four each. Every pushed trade arrives under TickPush.
inline constexpr long TickPush = 10121;
inline constexpr long TickSnapshot = 20000000;
inline constexpr long TickHistory = 20001000;
inline constexpr long TickPushAdd = FundTopSnapshot;
inline constexpr long TickPushDelete = 20011000;
inline constexpr long FuturesTickPushDelete = 21011000;
inline constexpr long FundTickPushDelete = 22011000;
inline constexpr long GangGuTickHistory = 2016071201;
inline constexpr long GangGuTickSnapshot = 2016071202;
inline constexpr long GangGuTickPushAdd = 2016071203;
inline constexpr long GangGuTickPushDelete = 2016071204;
inline constexpr long MeiGuTickHistory = 2016072918;
inline constexpr long MeiGuTickSnapshot = 2016072919;
inline constexpr long MeiGuTickPushAdd = 2016072920;
inline constexpr long MeiGuTickPushDelete = 2016072921;

// News: the news tree, and each news column under its text id.
inline constexpr long StockNews = 14339;
inline constexpr long IndustryNews = 14340;
inline constexpr long UsAnnouncementNews = 14341;
inline constexpr long IndexFuturesNews = 14349;
inline constexpr long MarketCommentaryNews = 14355;
inline constexpr long MarketHeadlineNews = 14356;
inline constexpr long NewsTree = 10101010;

// Sorted, so that a range can be checked with one search.
inline constexpr std::array Fixed = {
    SelfStockIntraday,       SelfStockReferenceIntraday,
    HuShenAIntraday,         HuShenAKLine,            SmallKLineRefreshA,      SectorIntraday,
    SectorMemberIntraday,    SelfStockReferenceIntradaySnapshot,
    GuZhiIntraday,           GuZhiKLine,              SmallKLineRefreshB,
    AShareIntraday,          IndexPageIntraday,       FuturesIntraday,         HuShenAIntradaySnapshot, SectorIntradaySnapshot,  SectorMemberIntradaySnapshot,
    GuZhiIntradaySnapshot,   AShareIntradaySnapshot,  IndexPageIntradaySnapshot, FuturesIntradaySnapshot, KLineDefault,
    KLineRefreshDefault,     SectorLookupByCode,      SectorLookupByName,
    SubscribeDataPool,       KeyboardSearch,          SelfStockMarketLookup,   ServerInit,
    IntradayPush,            TickPush,                KLinePush,               CapitalFlowPush,
    GangGuPageIntraday,
    MeiGuPageIntraday,
    StockNews,               IndustryNews,            UsAnnouncementNews,      IndexFuturesNews,
    MarketCommentaryNews,    MarketHeadlineNews,      FuturesTopIndex,         ChartPushAdd,
    ChartPushDelete,         GangGuPageIntradaySnapshot,
    MeiGuPageIntradaySnapshot,
    ConstituentsLookupByCode, IntradayDefault,        StaticCodeTables,
    IntradaySnapshotDefault, CapitalFlowPushAdd,      CapitalFlowPushDelete,   MeiGuIntraday,
    MeiGuKLine,              SmallKLineRefreshC,      GangGuIntraday,          GangGuKLine,
    SmallKLineRefreshD,      CodeListBlock,           CodeListAllCodes,        HistoryIntraday,
    MeiGuIntradaySnapshot,   GangGuIntradaySnapshot,  StatusBarShanghaiIndex,  StatusBarShenzhenIndex,  StatusBarGrowthIndex,    AShareTopSnapshot,
    AShareTopShares,         AShareTopNetAssets,      NewsTree,                TickSnapshot,
    TickHistory,             FundTopSnapshot,         TickPushDelete,          FuturesTickPushDelete,
    FundTickPushDelete,      CapitalFlowSnapshot,     GangGuTop1,              GangGuTop2,
    GangGuTop3,              GangGuTop4,              GangGuTop5,              GangGuTickHistory,
    GangGuTickSnapshot,      GangGuTickPushAdd,       GangGuTickPushDelete,    MeiGuTop1,
    MeiGuTop2,               MeiGuTop3,               MeiGuTickHistory,        MeiGuTickSnapshot,
    MeiGuTickPushAdd,        MeiGuTickPushDelete,
};
static_assert(std::is_sorted(Fixed.begin(), Fixed.end()), "keep Fixed sorted");
}
