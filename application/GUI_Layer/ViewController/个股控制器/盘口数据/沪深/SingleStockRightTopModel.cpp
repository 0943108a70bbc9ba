/*
 * Holds and formats the A-share top panel's data: the head, the order-book levels, the order
 * imbalance and two nine-row statistics columns. A snapshot request goes out first. afterSnapshot
 * then asks for 402 and 407 under the shares instance and for 1005 under the net-assets instance;
 * their replies fill total shares, float shares and m_mgjzc. A snapshot replaces every value,
 * writing "--" where the record lacks one. A push overwrites only what it carries, then recomputes
 * the change, amplitude, active sell, average and imbalance. Values are kept raw and become text
 * and colour only when cell asks for them.
 */
#include "SingleStockRightTopModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "GUI_Layer/Drawing/FormulaFunction.h"
#include "Public/QVTools.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QString NoValueText = u"--"_s;
constexpr int KeepSign = 2;
// The lowest level price taken as real, and the smallest bid-plus-ask volume for which a push
// recomputes the imbalance.
constexpr double SmallestPrice = 0.009;

constexpr const char* SnapshotDataTypes =
    "5,55,6,461256,395720,10,3541450,199112,19,264648,1968584,7,6,9,8,1247689,330184,69,70,13,1771976,2034120,14,"
    "15,24,25,26,27,28,29,30,31,32,33,34,35,150,151,152,153,154,155,156,157";

const QList<int> PushDataTypes = {5,   55,  6,   10,  7,   9,      8,      19,     13,     14,      15,
                                  24,  25,  26,  27,  28,  29,     30,     31,     32,     33,      34,
                                  35,  69,  70,  150, 151, 152,    153,    154,    155,    156,     157,
                                  199112, 461256, 395720, 264648, 1968584, 1247689, 330184, 3541450, 1771976, 2034120};

// Index 0 to 4 the ask side from the fifth level down, 5 to 9 the bid side from the first.
const std::array<const char16_t*, SingleStockRightTopModel::LevelCount> LevelLabels = {
    u"卖五", u"卖四", u"卖三", u"卖二", u"卖一", u"买一", u"买二", u"买三", u"买四", u"买五"};
// Indexed like LevelLabels, so entry i of each array belongs to the same level.
constexpr std::array<std::uint32_t, SingleStockRightTopModel::LevelCount> LevelPriceIds = {156, 152, 34, 32, 30,
                                                                                           24,  26,  28, 150, 154};
constexpr std::array<std::uint32_t, SingleStockRightTopModel::LevelCount> LevelVolumeIds = {157, 153, 35, 33, 31,
                                                                                            25,  27,  29, 151, 155};

const std::array<const char16_t*, SingleStockRightTopModel::StateRows> FirstLabels = {
    u"今开", u"涨停", u"跌停", u"最高", u"最低", u"均价", u"振幅", u"总量", u"量比"};
const std::array<const char16_t*, SingleStockRightTopModel::StateRows> SecondLabels = {
    u"总市值", u"成交额", u"换手率", u"市净率", u"市盈(动)", u"股本", u"流通", u"外盘", u"内盘"};
// Record ids of the statistics values; 0 where the value is computed or comes from a follow-up.
constexpr std::array<std::uint32_t, SingleStockRightTopModel::StateRows> FirstValueIds = {7, 69, 70, 8, 9, 330184,
                                                                                         0, 13, 1771976};
// Zeros in this column: row 3 (price-to-book) is computed from the 1005 reply, rows 5 and 6 come
// from the 402 and 407 replies, and row 8 (active sell) is computed. In the first column only row
// 6, the amplitude, is computed.
constexpr std::array<std::uint32_t, SingleStockRightTopModel::StateRows> SecondValueIds = {3541450, 19, 1968584, 0,
                                                                                          2034120, 0,  0,       14, 0};
constexpr int HighRow = 3;
constexpr int LowRow = 4;
constexpr int AverageRow = 5;
constexpr int AmplitudeRow = 6;
constexpr int VolumeRow = 7;
constexpr int TurnoverRow = 2;
constexpr int PriceToBookRow = 3;
constexpr int PriceEarningsRow = 4;
constexpr int TotalSharesRow = 5;
constexpr int FloatSharesRow = 6;
constexpr int ActiveBuyRow = 7;
constexpr int ActiveSellRow = 8;

QString decimal(double value, int decimals = 2)
{
    return QVTools::number(value, decimals, KeepSign, false);
}

// The record's value when present and not the no-value mark.
std::optional<QVariant> knownValue(const QuoteRecord& record, std::uint32_t id)
{
    return RightTopPanelModel::usableValue(record, id);
}

QVariant valueOrNoValue(const QuoteRecord& record, std::uint32_t id)
{
    return knownValue(record, id).value_or(QVariant(NoValueText));
}

SingleStockRightTopModel::Cell flat(const QString& text)
{
    return {text, QVTools::neutralColor()};
}

// Positive values get a "+" and the rise colour, negative ones the fall colour, and zero the
// neutral colour with zeroText. Example: 1.5 with the text "1.50%" gives "+1.50%".
SingleStockRightTopModel::Cell signedCell(double value, const QString& text, const QString& zeroText)
{
    if (value > 0)
        return {u"+"_s + text, QVTools::riseColor()};
    if (value < 0)
        return {text, QVTools::fallColor()};
    return flat(zeroText);
}

// A volume in shares as whole hundreds, truncated toward zero.
QString hundreds(double shares)
{
    // Example: 12345 shares give "123", and -250 give "-2".
    return QString::number(static_cast<long long>(shares) / 100);
}

// Three instances: the snapshot and the two follow-ups that afterSnapshot sends; a zero change
// gets a "+", and prices use two decimals.
RightTopPanelModel::Facts aShareFacts()
{
    RightTopPanelModel::Facts facts;
    facts.instanceIds = {QuoteInstanceIds::AShareTopSnapshot, QuoteInstanceIds::AShareTopShares,
                         QuoteInstanceIds::AShareTopNetAssets};
    facts.snapshotInstance = QuoteInstanceIds::AShareTopSnapshot;
    facts.kind = u"SingleStock"_s;
    facts.zeroChangeWithPlus = true;
    facts.subscription = RightTopPanelModel::Subscription::Order;
    facts.decimals = 2;
    facts.pushDataTypes = PushDataTypes;
    return facts;
}
}

SingleStockRightTopModel::SingleStockRightTopModel(const Services& services)
    : SingleStockRightTopModel(aShareFacts(), services)
{
}

SingleStockRightTopModel::SingleStockRightTopModel(Facts facts, const Services& services)
    : RightTopPanelModel(std::move(facts), services),
      m_weiBiPercent(flat(QString())),
      m_weiBiDifference(flat(QString())),
      m_lowestLevelPrice(SmallestPrice)
{
    // Called from the constructor, so this class's version runs even if a subclass overrides it;
    // the head, levels and statistics start as empty text.
    clearCacheDataAndReset();
}

void SingleStockRightTopModel::clearCacheDataAndReset()
{
    // The name, the code and the imbalance cells are not reset here.
    m_zuoShou = m_nowPrice = m_zhangDie = m_zhangFu = m_averagePrice = QString();
    // Unknown until the 1005 reply: the price-to-book cell shows "--" meanwhile.
    m_mgjzc = QVariant();
    m_prices.fill(QString());
    m_volumes.fill(QString());
    m_firstValues.fill(QString());
    m_secondValues.fill(QString());
}

QVariantList SingleStockRightTopModel::titleValues() const
{
    return priceAndChange() << m_averagePrice;
}

void SingleStockRightTopModel::sendSnapshotRequests()
{
    write(u"id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=%4"_s.arg(facts().snapshotInstance)
              .arg(stockCode(), market(), QLatin1String(SnapshotDataTypes)),
          facts().snapshotInstance);
}

void SingleStockRightTopModel::afterSnapshot()
{
    // Sent only after the snapshot; each follow-up asks for the given id together with id 5.
    sendFollowUp(QuoteInstanceIds::AShareTopShares, 402);
    sendFollowUp(QuoteInstanceIds::AShareTopShares, 407);
    sendFollowUp(QuoteInstanceIds::AShareTopNetAssets, 1005);
}

void SingleStockRightTopModel::sendFollowUp(long instance, int dataType)
{
    // The first arg fills %1, the pair fills %2 and %3, and the last arg fills %4 with the data
    // type.
    write(u"id=2&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=5,%4"_s.arg(instance)
              .arg(stockCode(), market())
              .arg(dataType),
          instance);
}

void SingleStockRightTopModel::takeSnapshot(const QuoteRecord& record)
{
    // The head goes first because the amplitude, computed in takeStatistics, reads the previous
    // close that takeHead sets.
    takeHead(record);
    takeImbalance(record);
    takeLevels(record, false);
    takeStatistics(record, false);
}

void SingleStockRightTopModel::takeReply(long instance, const QuoteRecord& record)
{
    if (instance == QuoteInstanceIds::AShareTopNetAssets) {
        // Replaced even when missing, so a reply without 1005 makes the price-to-book cell show
        // "--".
        m_mgjzc = knownValue(record, 1005).value_or(QVariant());
        return;
    }
    // Any other instance is read as the shares reply; total and float shares are overwritten only
    // when present.
    if (const auto total = knownValue(record, 402))
        m_secondValues[TotalSharesRow] = *total;
    if (const auto floating = knownValue(record, 407))
        m_secondValues[FloatSharesRow] = *floating;
}

void SingleStockRightTopModel::takePush(const QuoteRecord& record)
{
    using Kept = std::pair<QVariant*, std::uint32_t>;
    // The previous close, latest price and average are overwritten only when the push carries
    // them.
    for (auto [kept, id] : {Kept{&m_zuoShou, 6}, Kept{&m_nowPrice, 10}, Kept{&m_averagePrice, 330184}}) {
        if (const auto value = knownValue(record, id))
            *kept = *value;
    }
    computeChange();
    takeStatistics(record, true);
    // Runs after takeStatistics, which skips the average row in pushes, so in a push the average
    // comes only from amount over volume.
    computeAverageFromPush(record);
    takeLevels(record, true);
    // Runs last because it sums the level volumes that takeLevels has just updated.
    computeImbalance();
}

void SingleStockRightTopModel::takeHead(const QuoteRecord& record)
{
    m_name = noValueRule(valueOf(record, 55));
    m_code = QVTools::getCodeString(valueOf(record, 5).toString());
    m_zuoShou = valueOrNoValue(record, 6);
    m_nowPrice = valueOrNoValue(record, 10);
    m_averagePrice = valueOrNoValue(record, 330184);
    // When changeOf gives nothing, the change and percent keep their earlier text, which is empty
    // after a reset.
    computeChange();
}

void SingleStockRightTopModel::computeChange()
{
    if (const std::optional<Change> change = changeOf(m_nowPrice, m_zuoShou)) {
        // The change uses the panel's decimals; the percent always uses two.
        m_zhangDie = decimal(change->change, facts().decimals);
        m_zhangFu = decimal(change->percent);
    }
}

void SingleStockRightTopModel::takeImbalance(const QuoteRecord& record)
{
    const QVariant ratio = valueOf(record, 461256);
    const std::optional<double> ratioNumber = numberOf(ratio);
    // A non-numeric ratio or difference is shown as noValueRule gives it, in the neutral colour.
    m_weiBiPercent = ratioNumber ? signedCell(*ratioNumber, decimal(*ratioNumber) + u'%', noValueRule(ratio))
                                 : flat(noValueRule(ratio));
    const QVariant difference = valueOf(record, 395720);
    const std::optional<double> differenceNumber = numberOf(difference);
    m_weiBiDifference = differenceNumber
        ? signedCell(*differenceNumber, hundreds(*differenceNumber), noValueRule(difference))
        : flat(noValueRule(difference));
}

void SingleStockRightTopModel::computeImbalance()
{
    double asks = 0;
    double bids = 0;
    // The first LevelRows entries are the ask side; volumes that are not numbers count as 0.
    for (int i = 0; i < LevelCount; ++i)
        (i < LevelRows ? asks : bids) += numberOf(m_volumes[i]).value_or(0);
    // With no usable volume, the imbalance from the snapshot or an earlier push stays.
    if (asks + bids < SmallestPrice)
        return;
    const double difference = bids - asks;
    // Example: bids of 3000 and asks of 1000 shares give a difference of 2000 and a ratio of 50,
    // shown as "+50.00%" and "+20".
    const double ratio = difference / (bids + asks) * 100;
    m_weiBiPercent = signedCell(ratio, decimal(ratio) + u'%', decimal(ratio) + u'%');
    m_weiBiDifference = signedCell(difference, hundreds(difference), hundreds(difference));
}

void SingleStockRightTopModel::takeLevels(const QuoteRecord& record, bool keepMissing)
{
    for (int i = 0; i < LevelCount; ++i) {
        const auto price = knownValue(record, LevelPriceIds[i]);
        // A price is kept only if it exceeds m_lowestLevelPrice (0.009). A zero or missing price
        // becomes "--" in a snapshot and leaves the old value in a push. The volume is taken on
        // its own, whatever the price.
        if (price && numberOf(*price).value_or(0) > m_lowestLevelPrice)
            m_prices[i] = *price;
        else if (!keepMissing)
            m_prices[i] = NoValueText;
        const auto volume = knownValue(record, LevelVolumeIds[i]);
        if (volume)
            m_volumes[i] = *volume;
        else if (!keepMissing)
            m_volumes[i] = NoValueText;
    }
}

void SingleStockRightTopModel::takeStatistics(const QuoteRecord& record, bool keepMissing)
{
    for (int row = 0; row < StateRows; ++row) {
        // In pushes the average follows amount and volume, not id 330184.
        if (!keepMissing || row != AverageRow)
            takeValue(m_firstValues[row], record, FirstValueIds[row], keepMissing);
    }
    // The amplitude needs high and low from this column, and takeSecondColumn needs its volume, so
    // this column is taken before both.
    computeAmplitude();
    takeSecondColumn(record, keepMissing);
}

void SingleStockRightTopModel::takeSecondColumn(const QuoteRecord& record, bool keepMissing)
{
    for (int row = 0; row < StateRows; ++row)
        takeValue(m_secondValues[row], record, SecondValueIds[row], keepMissing);
    // Recomputed on every snapshot and push, after active buy has been taken.
    computeActiveSell();
}

void SingleStockRightTopModel::computeAmplitude()
{
    const std::optional<double> high = numberOf(m_firstValues[HighRow]);
    const std::optional<double> low = numberOf(m_firstValues[LowRow]);
    const std::optional<double> previousClose = numberOf(m_zuoShou);
    // A missing high, low or previous close, or a previous close of zero, gives "--".
    if (!high || !low || !previousClose || *previousClose == 0) {
        m_firstValues[AmplitudeRow] = NoValueText;
        return;
    }
    m_firstValues[AmplitudeRow] = FormulaFunction::getZhenFuValueWithZuiGao(*high, *low, *previousClose);
}

void SingleStockRightTopModel::computeActiveSell()
{
    const std::optional<double> volume = numberOf(m_firstValues[VolumeRow]);
    const std::optional<double> activeBuy = numberOf(m_secondValues[ActiveBuyRow]);
    // Example: a volume of 100000 and active buy of 60000 shares give 40000 active-sell shares.
    m_secondValues[ActiveSellRow] = volume && activeBuy ? QVariant(*volume - *activeBuy) : QVariant(NoValueText);
}

void SingleStockRightTopModel::computeAverageFromPush(const QuoteRecord& record)
{
    const std::optional<double> amount = numberOf(valueOf(record, 19));
    const std::optional<double> volume = numberOf(valueOf(record, 13));
    // A push that lacks amount or volume, or has either at zero, keeps the average. Example: an
    // amount of 1000000 over a volume of 50000 gives 20.
    if (!amount || !volume || *amount == 0 || *volume == 0)
        return;
    const double average = *amount / *volume;
    if (average != 0 && average != QuoteDataTypeIds::NoValue)
        m_firstValues[AverageRow] = average;
}

SingleStockRightTopModel::Cell SingleStockRightTopModel::cell(Table table, int row, int column) const
{
    // Ask and bid tables go to levelCell for rows 0 to LevelRows-1; any other row gives an empty
    // cell.
    if (table != Table::State)
        return row >= 0 && row < LevelRows ? levelCell(table, row, column) : Cell{};
    if (row < 0 || row >= stateRowCount())
        return {};
    switch (column) {
    case Label:
        return flat(QString::fromUtf16(FirstLabels[row]));
    case SecondLabel:
        return flat(secondLabel(row));
    case FirstValue:
        return firstValueCell(row);
    case SecondValue:
        return secondValueCell(row);
    default:
        return {};
    }
}

SingleStockRightTopModel::Cell SingleStockRightTopModel::levelCell(Table table, int row, int column) const
{
    // Ask row r reads entry r and bid row r reads entry LevelRows + r, matching the layout of
    // LevelLabels and the id tables.
    const int index = table == Table::Ask ? row : LevelRows + row;
    switch (column) {
    case Label:
        return flat(QString::fromUtf16(LevelLabels[index]));
    case Price: {
        const std::optional<double> price = numberOf(m_prices[index]);
        // A zero bid price shows "--" and a zero ask price is shown in the neutral colour; other
        // prices are coloured against the previous close by their shown text.
        if (!price || (*price == 0 && table == Table::Bid))
            return flat(NoValueText);
        const QString text = decimal(*price, facts().decimals);
        return {text, *price == 0 ? QVTools::neutralColor() : compareWithZuoShou(text)};
    }
    case Volume: {
        const std::optional<double> volume = numberOf(m_volumes[index]);
        return flat(volume ? hundreds(*volume) : NoValueText);
    }
    default:
        return flat(QString());
    }
}

SingleStockRightTopModel::Cell SingleStockRightTopModel::firstValueCell(int row) const
{
    const std::optional<double> value = numberOf(m_firstValues[row]);
    if (!value)
        return flat(NoValueText);
    // Rows up to the average are prices, shown with the panel's decimals and coloured against the
    // previous close; the volume ratio row falls through to two neutral decimals.
    if (row <= AverageRow)
        return {decimal(*value, facts().decimals), compareWithZuoShou(decimal(*value, facts().decimals))};
    if (row == AmplitudeRow)
        return flat(decimal(*value) + u'%');
    if (row == VolumeRow)
        return flat(hundredsWithUnit(m_firstValues[row]));
    return flat(decimal(*value));
}

void SingleStockRightTopModel::takeValue(QVariant& kept, const QuoteRecord& record, std::uint32_t id, bool keepMissing)
{
    // Id 0 marks a computed or follow-up row, which this method leaves untouched.
    if (id == 0)
        return;
    if (const auto value = knownValue(record, id))
        kept = *value;
    else if (!keepMissing)
        kept = NoValueText;
}

QString SingleStockRightTopModel::secondLabel(int row) const
{
    return QString::fromUtf16(SecondLabels[row]);
}

SingleStockRightTopModel::Cell SingleStockRightTopModel::secondValueCell(int row) const
{
    if (row == PriceToBookRow)
        return priceToBookCell();
    const std::optional<double> value = numberOf(m_secondValues[row]);
    // A missing P/E shows 亏损 instead of "--".
    if (!value)
        return flat(row == PriceEarningsRow ? u"亏损"_s : NoValueText);
    switch (row) {
    case TurnoverRow:
        // The "+" prefix is added only for a positive turnover.
        return flat((*value > 0 ? u"+"_s : QString()) + decimal(*value) + u'%');
    case PriceEarningsRow:
        return flat(decimal(*value));
    case ActiveBuyRow:
        return {hundredsWithUnit(m_secondValues[row]), QVTools::riseColor()};
    case ActiveSellRow:
        return {hundredsWithUnit(m_secondValues[row]), QVTools::fallColor()};
    default:
        // Market value, amount, total shares and float shares are shown with two decimals through
        // withUnit.
        return flat(withUnit(QString::number(*value, 'f', 2)));
    }
}

SingleStockRightTopModel::Cell SingleStockRightTopModel::priceToBookCell() const
{
    std::optional<double> price = numberOf(m_nowPrice);
    // Example: a price of 12 and an m_mgjzc of -4 give "3.00", because the divisor is taken as
    // absolute.
    if (!price || *price == 0)
        price = numberOf(m_zuoShou);
    const std::optional<double> netAssets = numberOf(m_mgjzc);
    if (!price || !netAssets || *netAssets == 0)
        return flat(NoValueText);
    return flat(decimal(*price / std::abs(*netAssets)));
}

QString SingleStockRightTopModel::hundredsWithUnit(const QVariant& shares) const
{
    // Shares are divided by 100 and printed with six decimals before withUnit; a non-number counts
    // as 0.
    return withUnit(QString::number(numberOf(shares).value_or(0) / 100, 'f', 6));
}
