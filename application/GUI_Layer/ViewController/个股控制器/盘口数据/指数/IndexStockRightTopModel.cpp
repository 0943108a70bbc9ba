/*
 * Supplies the SH/SZ index panel's data on top of the family model. Each snapshot round writes a
 * net-profit request under Profit and a snapshot request under Snapshot. The profit reply fills
 * m_dtscjlr. The snapshot fills the head, both state columns, the market value and the constituent
 * counts. Pushes update the same values and keep whatever they lack. The dynamic P/E is recomputed
 * after every snapshot and push from the kept market value and net profit.
 */
#include "IndexStockRightTopModel.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"

#include <cmath>

using namespace Qt::StringLiterals;
using Column = IndexFamilyTopModel::Column;
using Tint = IndexFamilyTopModel::Tint;
using Format = IndexFamilyTopModel::Format;

namespace {
const QString NoValueText = u"--"_s;
constexpr long Snapshot = QuoteInstanceIds::ChartPushAdd;
constexpr long Profit = QuoteInstanceIds::ChartPushDelete;
constexpr std::uint32_t NetProfitId = 661;
constexpr std::uint32_t MarketValueId = 92;
constexpr std::uint32_t ConstituentsId = 37;
constexpr std::uint32_t AdvancingId = 38;
constexpr std::uint32_t DecliningId = 39;
constexpr int AdvancingEntry = 7;
constexpr int FlatEntry = 8;
constexpr int DecliningEntry = 9;
constexpr int PriceEarningsEntry = 11;
// A pushed advancing count of this size or more is taken for noise.
constexpr double CountLimit = 10000;

constexpr const char* ProfitDataTypes = "5,661,660";
constexpr const char* SnapshotDataTypes =
    "5,55,10,264648,7,6,199112,1247689,8,9,13,49,1771976,19,92,90,22,23,37,38,39,251,250,91,660,661,330184";
const QList<int> PushDataTypes = {5,  6,   7,   8,   9,   10,  13,     19,     22,     23,      37,      38, 39,
                                  49, 90,  91,  92,  250, 251, 660,    661,    199112, 264648, 330184, 1247689,
                                  1771976};

// Pairs of (entry, record id). Second entries 4, 5 and 6 have no id: 4 is the computed amplitude,
// and 5 and 6 are set to the empty text in takeSnapshot.
const QList<std::pair<int, std::uint32_t>> SecondIds = {{0, 6},   {1, 7},   {2, 8},   {3, 9},  {7, 23},
                                                        {8, 22}, {9, 251}, {10, 250}, {11, 330184}};
const QList<std::pair<int, std::uint32_t>> FourthIds = {{0, 13}, {1, 49}, {2, 7997896}, {3, 1771976},
                                                                {4, 19}, {5, 92}, {6, 90},      {10, 592920}};
// The push table leaves out entry 0 of the second column, so a push never changes what the
// snapshot put there.
const QList<std::pair<int, std::uint32_t>> PushSecondIds = {{1, 7},    {2, 8},    {3, 9},      {7, 23},
                                                            {8, 22},   {9, 251},  {10, 250},   {11, 330184}};


// A count field as an integer; nothing when missing or the no-value mark.
std::optional<long long> countOf(const QuoteRecord& record, std::uint32_t id)
{
    const auto value = IndexFamilyTopModel::usableValue(record, id);
    const std::optional<double> number = value ? RightTopPanelModel::numberOf(*value) : std::nullopt;
    return number ? std::optional<long long>(std::llround(*number)) : std::nullopt;
}

QVariant countOrNoValue(std::optional<long long> count)
{
    // Negative counts also show "--": -1 gives "--", while 0 gives 0.
    return count && *count >= 0 ? QVariant(double(*count)) : QVariant(NoValueText);
}

QVariant flatCount(const QuoteRecord& record)
{
    // Missing counts are taken as 0. Example: 50 constituents, 30 advancing and 15 declining give
    // 5 flat; 30 constituents, 20 advancing and 15 declining give -5, which is shown as "--".
    const long long flat = countOf(record, ConstituentsId).value_or(0) - countOf(record, AdvancingId).value_or(0) -
        countOf(record, DecliningId).value_or(0);
    return flat >= 0 ? QVariant(double(flat)) : QVariant(NoValueText);
}
}

IndexStockRightTopModel::IndexStockRightTopModel(const Services& services)
    : IndexFamilyTopModel(familyFacts({Snapshot, Profit}, PushDataTypes), services, Entries)
{
}

void IndexStockRightTopModel::initObjects()
{
    IndexFamilyTopModel::initObjects();
    m_dtscjlr = QVariant();
    m_zongshizhi = QVariant();
}

const std::vector<IndexFamilyTopModel::StateLabel>& IndexStockRightTopModel::stateLabels() const
{
    // Built once: the shared labels followed by the twelve index-only ones, which fill second
    // entries 7 to 11 and fourth entries 5 to 11; 市净率 shows 暂无 when it has no value.
    static const std::vector<StateLabel> labels = [] {
        std::vector<StateLabel> all = sharedStateLabels();
        all.insert(all.end(), {
            {"ASKVOL", u"委卖量", Column::Second, 7, Tint::Fall, Format::Hands},
            {"BIDVOL", u"委买量", Column::Second, 8, Tint::Rise, Format::Hands},
            {"saleAmount", u"委卖额", Column::Second, 9, Tint::Fall, Format::Units},
            {"buyAmount", u"委买额", Column::Second, 10, Tint::Rise, Format::Units},
            {"averagePrice", u"均价", Column::Second, 11, Tint::ByPreviousClose, Format::Price},
            {"mktCap", u"总市值", Column::Fourth, 5, Tint::Neutral, Format::Units},
            {"circulatedStockValue", u"流通市值", Column::Fourth, 6, Tint::Neutral, Format::Units},
            {"upCount", u"上涨", Column::Fourth, 7, Tint::Rise, Format::Count},
            {"plainCount", u"平盘", Column::Fourth, 8, Tint::Neutral, Format::Count},
            {"downCount", u"下跌", Column::Fourth, 9, Tint::Fall, Format::Count},
            {"PBRatio", u"市净率", Column::Fourth, 10, Tint::Neutral, Format::Price, u"暂无"},
            {"shiYingDong", u"市盈(动)", Column::Fourth, 11, Tint::Neutral, Format::Price},
        });
        return all;
    }();
    return labels;
}

void IndexStockRightTopModel::sendSnapshotRequests()
{
    const QString text = u"id=%1&instance=%2&zipversion=3&codelist=%3&market=%4&datatype=%5"_s;
    // The profit request (id 2) is written before the snapshot request (id 1), each under its own
    // instance, Profit or Snapshot.
    write(text.arg(2).arg(Profit).arg(stockCode(), market(), QLatin1String(ProfitDataTypes)), Profit);
    write(text.arg(1).arg(Snapshot).arg(stockCode(), market(), QLatin1String(SnapshotDataTypes)), Snapshot);
}

void IndexStockRightTopModel::takeReply(long, const QuoteRecord& record)
{
    // The instance is not checked. A missing or no-value profit becomes "--". The P/E picks up the
    // new profit only at the next snapshot or push, because this method does not recompute it.
    m_dtscjlr = usableValue(record, NetProfitId).value_or(QVariant(NoValueText));
}

void IndexStockRightTopModel::takeSnapshot(const QuoteRecord& record)
{
    takeSnapshotHead(record, NoValueText);
    m_zongshizhi = usableValue(record, MarketValueId).value_or(QVariant(NoValueText));
    takeEntries(Column::Second, SecondIds, record, false);
    // These two entries have no record id and are set to the empty text on every snapshot.
    setEntry(Column::Second, 5, QString());
    setEntry(Column::Second, 6, QString());
    // Runs after the second column is taken, because it reads high and low from entries 2 and 3.
    computeAmplitude();
    takeEntries(Column::Fourth, FourthIds, record, false);
    takeSnapshotCounts(record);
    computePriceEarnings();
    setPageHasData();
}

void IndexStockRightTopModel::takeSnapshotCounts(const QuoteRecord& record)
{
    // When none of the three count fields is present, flat shows 0 while advancing and declining
    // show "--".
    const bool anyCount = record.get(ConstituentsId) || record.get(AdvancingId) || record.get(DecliningId);
    setEntry(Column::Fourth, AdvancingEntry, countOrNoValue(countOf(record, AdvancingId)));
    setEntry(Column::Fourth, FlatEntry, anyCount ? flatCount(record) : QVariant(0.0));
    setEntry(Column::Fourth, DecliningEntry, countOrNoValue(countOf(record, DecliningId)));
}

void IndexStockRightTopModel::takePush(const QuoteRecord& record)
{
    takePushHead(record);
    takeEntries(Column::Second, PushSecondIds, record, true);
    computeAmplitude();
    takeEntries(Column::Fourth, FourthIds, record, true);
    if (const auto marketValue = usableValue(record, MarketValueId))
        m_zongshizhi = *marketValue;
    takePushCounts(record);
    computePriceEarnings();
}

void IndexStockRightTopModel::takePushCounts(const QuoteRecord& record)
{
    const std::optional<long long> advancing = countOf(record, AdvancingId);
    // A push changes none of the three counts when its advancing count is unusable, is 10000 or
    // more in size, or equals -1.
    if (!advancing || std::llabs(*advancing) >= CountLimit || *advancing == -1)
        return;
    setEntry(Column::Fourth, AdvancingEntry, double(*advancing));
    setEntry(Column::Fourth, FlatEntry, flatCount(record));
    const std::optional<long long> declining = countOf(record, DecliningId);
    // Declining is updated only when present and not -1; flat has already been recomputed from the
    // fields the push carries, with missing ones taken as 0.
    if (declining && *declining != -1)
        setEntry(Column::Fourth, DecliningEntry, double(*declining));
}

void IndexStockRightTopModel::computePriceEarnings()
{
    const std::optional<double> netProfit = numberOf(m_dtscjlr);
    const std::optional<double> marketValue = numberOf(m_zongshizhi);
    // A zero or missing net profit, or a missing market value, gives "--". Example: a market value
    // of 3.0e12 and a net profit of 2.0e11 give "15.00".
    if (!netProfit || *netProfit == 0 || !marketValue) {
        setEntry(Column::Fourth, PriceEarningsEntry, NoValueText);
        return;
    }
    setEntry(Column::Fourth, PriceEarningsEntry, QString::number(*marketValue / *netProfit, 'f', 2));
}

QString IndexStockRightTopModel::topUnitText(double magnitude) const
{
    // Example: 2.5e12 gives "25000亿"; no decimals are kept.
    return QString::number(magnitude / 1e8, 'f', 0) + u"亿"_s;
}
