#pragma once

#include <QtGlobal>

class QString;

// The candlestick cycle currently chosen for each kind of security page, in memory only:
// every run starts with the day cycle (5) for all nine kinds. The single-stock page
// containers read and set their own kind; the chart asks by market code.
//
// Cycle ids: 5 day, 11 week, 12 month, 13 quarter, 14 year, 15/16/17/18/19 the 1, 5, 15, 30
// and 60 minute cycles. Setters take any value. Main thread only, apart from the once-only
// creation of shareInstance().
class EnvironmentVariablesManager
{
public:
    static constexpr quint64 DayCycle = 5;

    enum Kind {
        SingleStock,
        Index,
        Block,
        HongKongZhiShu,
        HongKongSingleStock,
        GuZhiQiHuo,
        MeiGuZhiShu,
        MeiGuSingleStock,
        JiJin,
        KindCount,
    };

    static EnvironmentVariablesManager& shareInstance();

    // The shared instance's cycle of the market's kind (QVTools::getStockTypeWithMarket).
    static quint64 getCurrentKLineTypeWithMarket(const QString& market);
    // The caption of that cycle, "" for an id of no cycle.
    static QString getCurrentKLineTypeNameWithMarket(const QString& market);
    // "日K", "周K", ..., "60分钟"; "" for an id of no cycle.
    static QString kLineTypeName(quint64 cycle);

    // The cycle of a stock type: types 3 and 6 (Hong Kong and overseas indices) share one
    // kind; no type maps to the US-index kind; any other type gives the day cycle.
    quint64 kLineTypeOfStockType(int stockType) const;

    quint64 cycle(Kind kind) const { return m_cycles[kind]; }
    void setCycle(Kind kind, quint64 cycle) { m_cycles[kind] = cycle; }

    quint64 currentKLineCycleTypeSingleStock() const { return cycle(SingleStock); }
    void setCurrentKLineCycleTypeSingleStock(quint64 value) { setCycle(SingleStock, value); }
    quint64 currentKLineCycleTypeIndex() const { return cycle(Index); }
    void setCurrentKLineCycleTypeIndex(quint64 value) { setCycle(Index, value); }
    quint64 currentKLineCycleTypeBlock() const { return cycle(Block); }
    void setCurrentKLineCycleTypeBlock(quint64 value) { setCycle(Block, value); }
    quint64 currentKLineCycleTypeHongKongZhiShu() const { return cycle(HongKongZhiShu); }
    void setCurrentKLineCycleTypeHongKongZhiShu(quint64 value) { setCycle(HongKongZhiShu, value); }
    quint64 currentKLineCycleTypeHongKongSingleStock() const { return cycle(HongKongSingleStock); }
    void setCurrentKLineCycleTypeHongKongSingleStock(quint64 value) { setCycle(HongKongSingleStock, value); }
    quint64 currentKLineCycleTypeGuZhiQiHuo() const { return cycle(GuZhiQiHuo); }
    void setCurrentKLineCycleTypeGuZhiQiHuo(quint64 value) { setCycle(GuZhiQiHuo, value); }
    quint64 currentKLineCycleTypeMeiGuZhiShu() const { return cycle(MeiGuZhiShu); }
    void setCurrentKLineCycleTypeMeiGuZhiShu(quint64 value) { setCycle(MeiGuZhiShu, value); }
    quint64 currentKLineCycleTypeMeiGuSingleStock() const { return cycle(MeiGuSingleStock); }
    void setCurrentKLineCycleTypeMeiGuSingleStock(quint64 value) { setCycle(MeiGuSingleStock, value); }
    quint64 currentKLineCycleTypeJiJin() const { return cycle(JiJin); }
    void setCurrentKLineCycleTypeJiJin(quint64 value) { setCycle(JiJin, value); }

private:
    quint64 m_cycles[KindCount] = {DayCycle, DayCycle, DayCycle, DayCycle, DayCycle,
                                   DayCycle, DayCycle, DayCycle, DayCycle};
};
