/*
 * Feeds the index-futures quote panel from two request instances: the contract's own rows and the
 * underlying index's rows. sendSnapshotRequests derives the index from the contract code before
 * writing both requests, and order and deleteOrder use that same m_index. isOwnRecord and
 * takeOtherPush accept index rows only while m_index is set. Contract rows flow through
 * dealWithBackData into the head, imbalance, book and statistics state. cell later turns that
 * stored state into display text and colour, working out the basis, index change, daily increase,
 * open/close and active-sell values on the way. initObjects clears all of it between contracts.
 */
#include "GuZhiQiHuoRightTopModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/Drawing/FormulaFunction.h"
#include "Public/QVTools.h"

using namespace Qt::StringLiterals;
namespace Ids = QuoteDataTypeIds;

namespace {
const QString NoValueText = u"--"_s;
// Index rows are requested and judged under this instance, and contract rows under the next one;
// isOwnRecord uses the difference to tell them apart.
constexpr long IndexInstance = QuoteInstanceIds::FuturesTopIndex;
constexpr long ContractInstance = QuoteInstanceIds::ChartPushAdd;

// Sent, in this order, after 55 in the contract's datatype list, and used again as the contract's
// subscription ids.
const QList<int> ContractIds = {5,  6,  7,  8,  9,  10, 13,      14, 19, 49, 65, 66,     71,
                                73, 69, 70, 72, 1771976, 54, 24, 25, 30, 31, 395720, 12};

// Row i of each label list names the same statistics row as index i of the id arrays below.
const std::array<const char16_t*, GuZhiQiHuoRightTopModel::StateRows> FirstLabels = {
    u"今开", u"涨停", u"跌停", u"最高", u"最低", u"均价", u"振幅", u"昨结", u"今结", u"量比", u"金额"};
const std::array<const char16_t*, GuZhiQiHuoRightTopModel::StateRows> SecondLabels = {
    u"期现差", u"标的涨幅", u"日增仓", u"昨持仓", u"增仓", u"持仓", u"开平仓", u"现量", u"总量", u"外盘", u"内盘"};
// Ids of the second column's values; 0 where a value is worked out.
constexpr std::array<std::uint32_t, GuZhiQiHuoRightTopModel::StateRows> FirstColumnIds = {7,  69, 70,      8,  9, 54,
                                                                                         0,  66, 72, 1771976, 19};
// The fourth column's ids. They are zero for the basis, index change, daily increase, open/close
// and active-sell rows, which secondValueCell or reloadDataForStateArea work out instead.
constexpr std::array<std::uint32_t, GuZhiQiHuoRightTopModel::StateRows> SecondColumnIds = {0,  0,  0,  73, 71, 65,
                                                                                          0,  49, 13, 14, 0};
// Positions in FirstLabels that get special handling: 最高 3, 最低 4, 振幅 6, 量比 9, 金额 10.
enum FirstRow { HighRow = 3, LowRow = 4, AmplitudeRow = 6, VolumeRatioRow = 9, AmountRow = 10 };
// Numbered from 0 in SecondLabels' order, so each enumerator is also an index into m_fourthColumn.
enum SecondRow {
    BasisRow, IndexChangeRow, DailyIncreaseRow, PreviousInterestRow, InterestChangeRow, InterestRow,
    KaiPingCangRow, LastVolumeRow, TotalVolumeRow, ActiveBuyRow, ActiveSellRow
};

// The record's number under the id, unless it is the no-value mark.
std::optional<double> known(const QuoteRecord& record, std::uint32_t id)
{
    return RightTopPanelModel::numberOf(RightTopPanelModel::valueOf(record, id));
}

QString plainNumber(double value)
{
    // Up to 15 significant digits with no trailing zeros, so 12.50 shows as "12.5" and 1234567 as
    // "1234567".
    return QString::number(value, 'g', 15);
}

QString withPlus(double value, int decimals)
{
    return QVTools::number(value, decimals, QVTools::PlusAndMinus, false);
}

RightTopPanelModel::TitleField neutral(const QString& text)
{
    return {text, QVTools::neutralColor()};
}

RightTopPanelModel::Facts futuresFacts()
{
    // Both instances are accepted, the snapshot comes from the contract instance, prices default
    // to one decimal and percentages to two.
    return {.instanceIds = {IndexInstance, ContractInstance},
            .snapshotInstance = ContractInstance,
            .kind = u"IndexStock"_s,
            .zeroChangeWithPlus = false,
            .subscription = RightTopPanelModel::Subscription::DeleteThenOrder,
            .decimals = 1,
            .pushDataTypes = ContractIds,
            .percentDecimals = 2};
}
}

GuZhiQiHuoRightTopModel::GuZhiQiHuoRightTopModel(const Services& services)
    : RightTopPanelModel(futuresFacts(), services)
{
    // Run here so every text starts at "--" before any record arrives.
    initObjects();
}

void GuZhiQiHuoRightTopModel::initObjects()
{
    // Any text that a later record never supplies keeps showing "--".
    m_zuoJie = m_nowPrice = m_zhangDie = m_zhangFu = NoValueText;
    m_stockName = m_weiCha = m_weiBiPercent = NoValueText;
    m_buyPrice = m_buyMount = m_salePrice = m_saleMount = NoValueText;
    m_weiBiColor = QVTools::neutralColor();
    // With an empty code, isOwnRecord and takeOtherPush reject every index row until
    // sendSnapshotRequests sets the next index.
    m_index = {};
    // Nothing of the previous contract's index or trade may stand for the new one.
    m_zuoShou = QVariant();
    m_indexPrice.reset();
    m_indexLastClose.reset();
    m_volumeClass.reset();
    // The price decimals are not touched here and stay as the last market left them.
    m_secondColumn.fill(QString());
    m_fourthColumn.fill(QString());
}

// Example: "IH2406" maps to 1B0016 in USHI and "IC2406" to 1B0905 in USHI. "IF2406", and any code
// shorter than two characters, falls to 399300 in USZI.
GuZhiQiHuoRightTopModel::Index GuZhiQiHuoRightTopModel::indexFor(const QString& contractCode)
{
    const QString prefix = contractCode.left(2);
    if (contractCode.size() >= 2 && prefix == u"IH"_s)
        return {u"1B0016"_s, u"USHI"_s};
    if (contractCode.size() >= 2 && prefix == u"IC"_s)
        return {u"1B0905"_s, u"USHI"_s};
    return {u"399300"_s, u"USZI"_s};
}

void GuZhiQiHuoRightTopModel::setMarket(const QString& market)
{
    if (!market.isEmpty())
        m_priceDecimals = QVTools::getPrecisionTypeWithMarket(market);
}

void GuZhiQiHuoRightTopModel::sendSnapshotRequests()
{
    // The decimals and the index must be set before the writes, because the index request is built
    // from m_index.
    setMarket(market());
    m_index = indexFor(stockCode());
    write(u"id=1&instance=20009&zipversion=3&codelist=%1&market=%2&datatype=5,10,6"_s.arg(m_index.code, m_index.market),
          IndexInstance);
    QStringList ids;
    for (int id : ContractIds)
        ids.append(QString::number(id));
    // Example datatype list: "55,5,6,7,…,12", with the name id first and then every contract id.
    write(u"id=1&instance=20010&zipversion=3&codelist=%1&market=%2&datatype=55,%3"_s.arg(stockCode(), market(),
                                                                                         ids.join(u',')),
          ContractInstance);
}

// Subscribes the contract and index codes under the contract's market with the contract ids, and
// the index under its own market for 5 and 10 only.
void GuZhiQiHuoRightTopModel::order()
{
    if (!hasStock())
        return;
    SubscribeDataPool& pool = subscribeDataPool();
    pool.subscribeCode({stockCode(), m_index.code}, market(), ContractIds, this);
    pool.subscribeCode({m_index.code}, m_index.market, {5, 10}, this);
}

// Relies on m_index still naming the index that order used, so it has to run before
// sendSnapshotRequests or initObjects replaces it.
void GuZhiQiHuoRightTopModel::deleteOrder()
{
    if (!hasStock())
        return;
    SubscribeDataPool& pool = subscribeDataPool();
    pool.disSubscribeCode({stockCode(), m_index.code}, market(), this);
    pool.disSubscribeCode({m_index.code}, m_index.market, this);
}

bool GuZhiQiHuoRightTopModel::isOwnRecord(long instance, const QuoteRecord& record) const
{
    if (instance != IndexInstance)
        return RightTopPanelModel::isOwnRecord(instance, record);
    // indexKey is the market followed by the code, e.g. "USZI399300".
    return !m_index.code.isEmpty() && stockKeyOf(record) == indexKey();
}

// Only a number that is present replaces a kept value, so a reply lacking 6 keeps the earlier last
// close.
void GuZhiQiHuoRightTopModel::takeReply(long, const QuoteRecord& record)
{
    if (const auto price = known(record, 10))
        m_indexPrice = price;
    if (const auto lastClose = known(record, 6))
        m_indexLastClose = lastClose;
}

// A push for the index refreshes only the price; the last close stays as the reply gave it.
// Returning true claims the row, and false leaves it to others.
bool GuZhiQiHuoRightTopModel::takeOtherPush(const QuoteRecord& record)
{
    if (m_index.code.isEmpty() || stockKeyOf(record) != indexKey())
        return false;
    if (const auto price = known(record, 10))
        m_indexPrice = price;
    return true;
}

void GuZhiQiHuoRightTopModel::dealWithBackData(const QuoteRecord& record)
{
    // The title runs first because the statistics' amplitude reads the m_zuoShou it stores.
    refreshTitleArea(record);
    refreshWeiBiArea(record);
    refreshBuySaleArea(record);
    reloadDataForStateArea(record);
}

void GuZhiQiHuoRightTopModel::refreshTitleArea(const QuoteRecord& record)
{
    using Kept = std::pair<QVariant*, std::uint32_t>;
    // Each kept value changes only when this record carries a number for its id, so a partial push
    // keeps the older values.
    for (auto [kept, id] : {Kept{&m_zuoJie, 66}, Kept{&m_zuoShou, 6}, Kept{&m_nowPrice, 10}}) {
        if (const auto value = known(record, id))
            *kept = *value;
    }
    const std::optional<double> latest = numberOf(m_nowPrice);
    const std::optional<double> settlement = numberOf(m_zuoJie);
    // Example: latest 3510.2 and settlement 3500 give change "10.20" and percent 10.2/3500*100 =
    // "0.29". A zero or missing value keeps the old texts.
    if (latest && *latest != 0 && settlement && *settlement != 0) {
        const double change = *latest - *settlement;
        m_zhangDie = QString::asprintf("%.2f", change);
        m_zhangFu = QString::asprintf("%.2f", change / *settlement * 100);
    }
    const QString name = valueOf(record, 55).toString();
    if (!name.isEmpty())
        m_stockName = name;
}

RightTopPanelModel::Title GuZhiQiHuoRightTopModel::titleWithoutValue() const
{
    const TitleField none{NoValueText, QColor()};
    return {none, none, none};
}

// Example: bid volume 30 and ask volume 10 give difference "20" and ratio 20/40*100 = "+50.00%". A
// missing side or a zero sum keeps the previous texts.
void GuZhiQiHuoRightTopModel::refreshWeiBiArea(const QuoteRecord& record)
{
    const std::optional<double> bids = known(record, 25);
    const std::optional<double> asks = known(record, 31);
    if (!bids || !asks || *bids + *asks == 0)
        return;
    const double difference = *bids - *asks;
    const double ratio = difference / (*bids + *asks) * 100;
    m_weiCha = QString::asprintf("%.0f", difference);
    // Only a positive ratio gets a "+"; a negative one brings its own minus, and zero reads
    // "0.00%".
    m_weiBiPercent = QString::asprintf(ratio > 0 ? "+%.2f%%" : "%.2f%%", ratio);
    m_weiBiColor = QVTools::getColorByJudgeNumberValue(ratio);
}

void GuZhiQiHuoRightTopModel::refreshBuySaleArea(const QuoteRecord& record)
{
    if (const auto price = known(record, 24))
        m_buyPrice = priceText(*price);
    if (const auto price = known(record, 30))
        m_salePrice = priceText(*price);
    if (const auto volume = known(record, 25))
        m_buyMount = plainNumber(*volume);
    if (const auto volume = known(record, 31))
        m_saleMount = plainNumber(*volume);
}

void GuZhiQiHuoRightTopModel::reloadDataForStateArea(const QuoteRecord& record)
{
    for (int row = 0; row < StateRows; ++row) {
        // Rows with id 0 skip the lookup; a row whose id is missing from this record keeps its
        // earlier value.
        if (const auto value = FirstColumnIds[row] ? known(record, FirstColumnIds[row]) : std::nullopt)
            m_secondColumn[row] = *value;
        if (const auto value = SecondColumnIds[row] ? known(record, SecondColumnIds[row]) : std::nullopt)
            m_fourthColumn[row] = *value;
    }
    const std::optional<double> high = numberOf(m_secondColumn[HighRow]);
    const std::optional<double> low = numberOf(m_secondColumn[LowRow]);
    const std::optional<double> previousClose = numberOf(m_zuoShou);
    // Amplitude is worked out from high, low and the previous close (not the settlement); a zero
    // or missing close stores "--".
    if (high && low)
        m_secondColumn[AmplitudeRow] = previousClose && *previousClose != 0
            ? QVariant(FormulaFunction::getZhenFuValueWithZuiGao(*high, *low, *previousClose))
            : QVariant(NoValueText);
    const std::optional<double> interest = known(record, 65);
    const std::optional<double> previousInterest = known(record, 73);
    // Both numbers must come from the same record; example: 12000 − 11800 stores 200, shown as
    // "+200".
    if (interest && previousInterest)
        m_fourthColumn[DailyIncreaseRow] = *interest - *previousInterest;
    if (const auto volumeClass = known(record, 12))
        m_volumeClass = volumeClass;
    // Uses the stored cells, which may come from earlier records; example: total 5000 − active buy
    // 3200 gives active sell 1800.
    const std::optional<double> volume = numberOf(m_fourthColumn[TotalVolumeRow]);
    const std::optional<double> activeBuy = numberOf(m_fourthColumn[ActiveBuyRow]);
    if (volume && activeBuy)
        m_fourthColumn[ActiveSellRow] = *volume - *activeBuy;
}

std::optional<double> GuZhiQiHuoRightTopModel::referencePrice() const
{
    // The panel's reference is the previous settlement, not the previous close.
    return numberOf(m_zuoJie);
}

QString GuZhiQiHuoRightTopModel::priceText(double value) const
{
    return QVTools::number(value, priceDecimals(), QVTools::Unsigned, false);
}

RightTopPanelModel::TitleField GuZhiQiHuoRightTopModel::bookPrice(const QString& price) const
{
    return {price, compareWithZuoShou(price)};
}

QString GuZhiQiHuoRightTopModel::filterInvalidValue(const QVariant& value)
{
    return noValueRule(value);
}

QColor GuZhiQiHuoRightTopModel::getColorWithVolumeClass(std::optional<double> volumeClass)
{
    // An empty optional equals neither 5 nor 1, so it falls through to neutral.
    if (volumeClass == 5.0)
        return QVTools::riseColor();
    if (volumeClass == 1.0)
        return QVTools::fallColor();
    return QVTools::neutralColor();
}

QString GuZhiQiHuoRightTopModel::kaiPingCang(double change, double volumeClass)
{
    if (change == 0)
        return u"换手"_s;
    // Class 0 picks 0, 4 and above pick 2, and anything else (1 to 3, or negative) picks 1.
    // Example: change +5 under class 5 gives "多开", and −3 under class 1 gives "多平".
    const int side = volumeClass == 0 ? 0 : (volumeClass >= 4 ? 2 : 1);
    static const char16_t* const Opening[] = {u"双开", u"空开", u"多开"};
    static const char16_t* const Closing[] = {u"双平", u"多平", u"空平"};
    return QString::fromUtf16(change > 0 ? Opening[side] : Closing[side]);
}

RightTopPanelModel::TitleField GuZhiQiHuoRightTopModel::cell(int row, int column) const
{
    // Out-of-range rows read "--", and columns other than the four known ones give empty text.
    if (row < 0 || row >= StateRows)
        return neutral(NoValueText);
    switch (column) {
    case FirstLabel:
        return neutral(QString::fromUtf16(FirstLabels[row]));
    case SecondLabel:
        return neutral(QString::fromUtf16(SecondLabels[row]));
    case FirstValue:
        return firstValueCell(row);
    case SecondValue:
        return secondValueCell(row);
    default:
        return neutral(QString());
    }
}

RightTopPanelModel::TitleField GuZhiQiHuoRightTopModel::firstValueCell(int row) const
{
    const std::optional<double> value = numberOf(m_secondColumn[row]);
    if (!value)
        return neutral(NoValueText);
    // Example: an amplitude of 1.234 shows "1.23%". Rows without a case here are prices, shown at
    // market decimals and coloured by compareWithZuoShou on the shown text.
    switch (row) {
    case AmplitudeRow:
        return neutral(QString::asprintf("%.2f%%", *value));
    case VolumeRatioRow:
        return neutral(QString::asprintf("%.2f", *value));
    case AmountRow:
        return neutral(withUnit(QString::number(*value, 'f', 10)));
    default:
        return {priceText(*value), compareWithZuoShou(priceText(*value))};
    }
}

RightTopPanelModel::TitleField GuZhiQiHuoRightTopModel::secondValueCell(int row) const
{
    const std::optional<double> latest = numberOf(m_nowPrice);
    switch (row) {
    // Example: latest 3510.2 against index 3500.0 gives basis 10.2, shown signed with one decimal.
    case BasisRow: {
        if (!m_indexPrice || !latest)
            return neutral(NoValueText);
        const double basis = *latest - *m_indexPrice;
        return {withPlus(basis, 1), QVTools::getColorByJudgeNumberValue(basis)};
    }
    case IndexChangeRow: {
        if (!m_indexPrice || !m_indexLastClose || *m_indexLastClose == 0)
            return neutral(NoValueText);
        // Example: (3535 − 3500) / 3500 = 0.01 shows "+1.00%"; an exact zero shows "--" rather
        // than "0.00%".
        const double change = (*m_indexPrice - *m_indexLastClose) / *m_indexLastClose;
        if (change == 0)
            return neutral(NoValueText);
        return {QString::asprintf(change > 0 ? "+%.2f%%" : "%.2f%%", change * 100),
                QVTools::getColorByJudgeNumberValue(change)};
    }
    case KaiPingCangRow: {
        // The open/close cell is derived from the stored 增仓 value together with the last volume
        // class seen.
        const std::optional<double> change = numberOf(m_fourthColumn[InterestChangeRow]);
        if (!change || !m_volumeClass)
            return neutral(NoValueText);
        return {kaiPingCang(*change, *m_volumeClass), getColorWithVolumeClass(m_volumeClass)};
    }
    default:
        break;
    }
    // The remaining rows only format what reloadDataForStateArea stored.
    const std::optional<double> value = numberOf(m_fourthColumn[row]);
    if (!value)
        return neutral(NoValueText);
    switch (row) {
    case DailyIncreaseRow:
        return {withPlus(*value, 0), QVTools::getColorByJudgeNumberValue(*value)};
    case PreviousInterestRow:
    case InterestRow:
        return neutral(withUnit(plainNumber(*value)));
    case InterestChangeRow:
        return neutral(withPlus(*value, 0));
    case LastVolumeRow:
        return {plainNumber(*value), getColorWithVolumeClass(m_volumeClass)};
    case ActiveBuyRow:
        return {plainNumber(*value), QVTools::riseColor()};
    case ActiveSellRow:
        return {plainNumber(*value), QVTools::fallColor()};
    default:
        return neutral(plainNumber(*value));
    }
}
