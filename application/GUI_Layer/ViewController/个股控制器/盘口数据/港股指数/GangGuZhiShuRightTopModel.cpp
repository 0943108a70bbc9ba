/*
 * Holds the values of the HK index top panel: latest price, previous close, change, change percent
 * and five state values. The snapshot request asks for types 5, 55, 6, 7, 8, 9, 10 and 13 under
 * the chart-push instance. takeSnapshot replaces every value and marks missing ones "--", while
 * takePush overwrites only the values that arrive and are not the no-value mark. Change and
 * percent are recomputed from latest price and previous close whenever both are non-zero, and
 * stateCell turns a state into a formatted, coloured cell.
 */
#include "GangGuZhiShuRightTopModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Public/QVTools.h"

using namespace Qt::StringLiterals;

namespace {
const QString NoValueText = u"--"_s;
constexpr int KeepSign = 2;
// State i reads type StateIds[i], so this order must match the State enum.
constexpr std::array<std::uint32_t, GangGuZhiShuRightTopModel::StateCount> StateIds = {7, 6, 8, 9, 13};

RightTopPanelModel::Facts indexFacts()
{
    RightTopPanelModel::Facts facts;
    facts.instanceIds = {QuoteInstanceIds::ChartPushAdd};
    facts.snapshotInstance = QuoteInstanceIds::ChartPushAdd;
    facts.kind = u"IndexStock"_s;
    facts.zeroChangeWithPlus = true;
    facts.subscription = RightTopPanelModel::Subscription::DeleteThenOrder;
    facts.percentDecimals = 2;
    facts.pushDataTypes = {5, 6, 7, 8, 9, 10, 13};
    return facts;
}

QVariant valueOrNoValue(const QuoteRecord& record, std::uint32_t id)
{
    const QVariant value = RightTopPanelModel::valueOf(record, id);
    // A missing type becomes "--", which the cells then show as it stands.
    return value.isValid() ? value : QVariant(NoValueText);
}

// A pushed value counts when present and not the no-value mark.
std::optional<QVariant> pushedValue(const QuoteRecord& record, std::uint32_t id)
{
    const QVariant value = RightTopPanelModel::valueOf(record, id);
    // The no-value mark counts as absent, so the stored value survives the push.
    if (!value.isValid() || value.toDouble() == QuoteDataTypeIds::NoValue)
        return std::nullopt;
    return value;
}

QString twoDecimals(double value)
{
    // Always two decimals, whatever the market's price precision.
    return QString::asprintf("%.2f", value);
}
}

GangGuZhiShuRightTopModel::GangGuZhiShuRightTopModel(const Services& services)
    : RightTopPanelModel(indexFacts(), services)
{
    // Blanks every value before any reply comes in.
    initObjects();
}

void GangGuZhiShuRightTopModel::initObjects()
{
    // The chained assignment leaves all four as empty strings.
    m_zuoShou = m_nowPrice = m_zhangDie = m_zhangFu = QString();
    m_states.fill(QString());
}

int GangGuZhiShuRightTopModel::priceDecimals() const
{
    return QVTools::getPrecisionTypeWithMarket(market());
}

QVariantList GangGuZhiShuRightTopModel::titleValues() const
{
    return {m_nowPrice, m_zhangFu, m_zhangDie};
}

void GangGuZhiShuRightTopModel::sendSnapshotRequests()
{
    write(u"id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=5,55,6,7,8,9,10,13"_s
              .arg(facts().snapshotInstance)
              .arg(stockCode(), market()),
          facts().snapshotInstance);
}

bool GangGuZhiShuRightTopModel::computeChange()
{
    const std::optional<double> latest = numberOf(m_nowPrice);
    const std::optional<double> previousClose = numberOf(m_zuoShou);
    // A zero or missing price or close returns false before dividing. With latest 20100 and close
    // 20000: change 100 gives "100.00", and 100 / 20000 * 100 gives "0.50".
    if (!latest || *latest == 0 || !previousClose || *previousClose == 0)
        return false;
    const double change = *latest - *previousClose;
    m_zhangDie = twoDecimals(change);
    m_zhangFu = twoDecimals(change / *previousClose * 100);
    return true;
}

void GangGuZhiShuRightTopModel::takeSnapshot(const QuoteRecord& record)
{
    m_zuoShou = valueOrNoValue(record, 6);
    m_nowPrice = valueOrNoValue(record, 10);
    if (!computeChange())
        m_nowPrice = m_zhangDie = m_zhangFu = NoValueText;
    const QVariant name = valueOf(record, 55);
    // A missing name shows a full-width dash.
    m_name = name.isValid() ? name.toString() : u"－"_s;
    for (int state = 0; state < StateCount; ++state)
        m_states[state] = valueOrNoValue(record, StateIds[state]);
}

void GangGuZhiShuRightTopModel::takePush(const QuoteRecord& record)
{
    if (const auto value = pushedValue(record, 6))
        m_zuoShou = *value;
    if (const auto value = pushedValue(record, 10))
        m_nowPrice = *value;
    // A change that cannot be computed leaves the title's change and percent as they were.
    computeChange();
    for (int state = 0; state < StateCount; ++state) {
        if (const auto value = pushedValue(record, StateIds[state]))
            m_states[state] = *value;
    }
}

QString GangGuZhiShuRightTopModel::filterInvalidValue(State state) const
{
    return noValueRule(m_states[state]);
}

QString GangGuZhiShuRightTopModel::priceText(const QString& value) const
{
    // "--" passes through; any other text is formatted with the market's price decimals.
    if (value == NoValueText)
        return value;
    return QVTools::number(numberOf(value), priceDecimals(), KeepSign, false);
}

GangGuZhiShuRightTopModel::Cell GangGuZhiShuRightTopModel::stateCell(State state) const
{
    const QString value = filterInvalidValue(state);
    switch (state) {
    case Volume:
        // Volume keeps "--" and otherwise shows the value with its unit and "股", always in the
        // neutral colour.
        return {value == NoValueText ? value : withUnit(value) + u"股"_s, QVTools::neutralColor()};
    case PreviousClose:
        return {priceText(value), QVTools::neutralColor()};
    default:
        // Every other state is coloured by comparing it with the previous close.
        return {priceText(value), compareWithZuoShou(value)};
    }
}
