/*
 * Holds the HK quote panel's data: the head's name, code, price and change, a seven-row quote
 * table and a three-row financial table, each table with two caption columns and two value
 * columns. sendSnapshotRequests clears the kept values and sends one full snapshot request and
 * four single-item requests. Their replies fill the columns and raise m_reloads on every fourth
 * counted reply, while each push updates values in place and raises it at once. Values are kept as
 * text, with snapshot numbers at six decimals; they are formatted and coloured only when cell
 * reads them, and empty or no-value text shows as "--".
 */
#include "GangGuRightTopModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Public/QVTools.h"

#include <cmath>

using namespace Qt::StringLiterals;
namespace Ids = QuoteInstanceIds;

namespace {
const QString NoValueText = u"--"_s;
// The counted replies are the snapshot and the replies on GangGuTop2 to GangGuTop4; the GangGuTop5
// reply is not counted.
constexpr int RepliesPerReload = 4;
// An earnings-per-share value whose three-decimal text is smaller than this in size shows as 0.
constexpr double ZeroEps = 0.005;

// A single request asks for all of these types. The push list adds 970 and 971, which the snapshot
// gets from their own single-item requests.
constexpr const char* SnapshotDataTypes =
    "5,55,7,6,8,9,10,13,3541450,19,1968584,1771976,1149395,2034120,14,15,94,191,93";
const QList<int> PushDataTypes = {5,       55,      7,  6,  8,   9,   10,  13, 19, 1968584,
                                  1771976, 1149395, 2034120, 14, 15, 970, 971, 94, 191, 93};

const std::array<const char16_t*, GangGuRightTopModel::QuoteRows> QuoteFirstCaptions = {
    u"开盘", u"昨收", u"最高", u"最低", u"振幅", u"总量", u"量比"};
const std::array<const char16_t*, GangGuRightTopModel::QuoteRows> QuoteSecondCaptions = {
    u"总市值", u"成交额", u"换手率", u"市净率", u"市盈(动)", u"外盘", u"内盘"};
const std::array<const char16_t*, GangGuRightTopModel::FinancialRows> FinancialFirstCaptions = {
    u"每股盈利", u"买卖价差", u"52周最高"};
const std::array<const char16_t*, GangGuRightTopModel::FinancialRows> FinancialSecondCaptions = {
    u"交易单位", u"每手股数", u"52周最低"};

// Snapshot ids of the quote table's value rows; 0 where the value is worked out.
constexpr std::array<std::uint32_t, GangGuRightTopModel::QuoteRows> QuoteSecondIds = {7, 6, 8, 9, 0, 13, 1771976};
constexpr std::array<std::uint32_t, GangGuRightTopModel::QuoteRows> QuoteFourthIds = {3541450, 19,  1968584, 1149395,
                                                                                     2034120, 14, 0};
constexpr int AmplitudeRow = 4;
constexpr int VolumeRow = 5;
constexpr int MarketValueRow = 0;
constexpr int TurnoverRow = 2;
constexpr int OuterVolumeRow = 5;
constexpr int InnerVolumeRow = 6;

QString sixDecimals(double value)
{
    return QString::number(value, 'f', 6);
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

GangGuRightTopModel::Cell plain(const QString& text)
{
    return {text, QVTools::neutralColor()};
}

// The shown text of a value: "--", or the formatted number; a text that is no number as it is.
QString shownText(const QString& filtered, const std::function<QString(double)>& format)
{
    const std::optional<double> number = RightTopPanelModel::numberOf(filtered);
    if (filtered == NoValueText || !number)
        return filtered;
    // For example, "12.345600" passed through twoDecimals gives "12.35".
    return format(*number);
}

RightTopPanelModel::Facts hongKongFacts()
{
    RightTopPanelModel::Facts facts;
    // The five instances are the ones used by the five requests that sendSnapshotRequests writes.
    facts.instanceIds = {Ids::GangGuTop1, Ids::GangGuTop2, Ids::GangGuTop3, Ids::GangGuTop4, Ids::GangGuTop5};
    facts.snapshotInstance = Ids::GangGuTop1;
    facts.kind = u"SingleStock"_s;
    facts.zeroChangeWithPlus = false;
    facts.subscription = RightTopPanelModel::Subscription::Order;
    facts.decimals = 3;
    facts.percentDecimals = 2;
    facts.pushDataTypes = PushDataTypes;
    return facts;
}
}

GangGuRightTopModel::GangGuRightTopModel(const Services& services) : RightTopPanelModel(hongKongFacts(), services)
{
    // Starts with every kept value empty, as after a change of stock.
    forgetStock();
}

QString GangGuRightTopModel::changeFFFFFFFF(const QString& text)
{
    bool ok = false;
    if (text.isEmpty() || (text.toDouble(&ok) == QuoteDataTypeIds::NoValue && ok))
        return NoValueText;
    return text;
}

void GangGuRightTopModel::forgetStock()
{
    // The name, code and m_reloads are kept. The empty strings in the four arrays show as "--"
    // through changeFFFFFFFF, and the reply count restarts, so a reload needs four new counted
    // replies.
    m_nowPrice = m_zuoShou = QVariant();
    m_zhangDie.clear();
    m_zhangFu.clear();
    m_guben.clear();
    m_liuTongGu.clear();
    m_requestCount = 0;
    m_quoteSecond.fill(QString());
    m_quoteFourth.fill(QString());
    m_financialSecond.fill(QString());
    m_financialFourth.fill(QString());
}

void GangGuRightTopModel::sendSnapshotRequests()
{
    forgetStock();
    const QString text = u"id=%1&instance=%2&zipversion=3&codelist=%3&market=%4&datatype=%5"_s;
    // Each arg call fills the lowest remaining marker, so the chained calls put the request id in
    // %1, the instance in %2, and code, market and data types in %3 to %5.
    write(text.arg(1).arg(Ids::GangGuTop1).arg(stockCode(), market(), QLatin1String(SnapshotDataTypes)),
          Ids::GangGuTop1);
    // Each single-item request asks for type 5 plus one or two more; only the GangGuTop5 reply
    // carries the total and float shares.
    const std::pair<long, const char*> singleItems[] = {
        {Ids::GangGuTop2, "5,1002"}, {Ids::GangGuTop3, "5,970"}, {Ids::GangGuTop4, "5,971"}, {Ids::GangGuTop5, "5,402,407"}};
    for (const auto& [instance, dataTypes] : singleItems)
        write(text.arg(2).arg(instance).arg(stockCode(), market(), QLatin1String(dataTypes)), instance);
}

QVariantList GangGuRightTopModel::titleValues() const
{
    QVariantList values{m_nowPrice};
    // The change percent is added only when it is known, and the change only after it, so the list
    // holds one, two or three values.
    if (m_zhangFu.isEmpty())
        return values;
    values.append(m_zhangFu);
    if (!m_zhangDie.isEmpty())
        values.append(m_zhangDie);
    return values;
}

void GangGuRightTopModel::takeSnapshot(const QuoteRecord& record)
{
    takeTitle(record);
    takeSnapshotValues(record);
    ++m_requestCount;
    countReply();
}

void GangGuRightTopModel::takeReply(long instance, const QuoteRecord& record)
{
    const auto numberText = [&](std::uint32_t id) {
        const QuoteValue* value = record.get(id);
        // A number goes through noValueRule and then changeFFFFFFFF, so the no-value mark becomes
        // "--". A missing or non-numeric value gives nullopt and leaves the target as it was.
        return value && value->isNumber() ? std::optional<QString>(changeFFFFFFFF(noValueRule(value->toDouble())))
                                          : std::nullopt;
    };
    if (instance == Ids::GangGuTop5) {
        // This reply only stores the shares, which pushes later use for market value and turnover,
        // and it is not counted toward a reload.
        if (const auto total = usableValue(record, 402))
            m_guben = noValueRule(*total);
        if (const auto floating = usableValue(record, 407))
            m_liuTongGu = noValueRule(*floating);
    } else {
        const std::pair<std::uint32_t, QString*> targets[] = {{1002, &m_financialSecond[0]},
                                                             {970, &m_financialSecond[2]},
                                                             {971, &m_financialFourth[2]}};
        // Indexing by instance − GangGuTop2 requires GangGuTop2, GangGuTop3 and GangGuTop4 to be
        // consecutive in that order.
        const auto& [id, target] = targets[instance - Ids::GangGuTop2];
        if (const auto text = numberText(id))
            *target = *text;
        ++m_requestCount;
    }
    countReply();
    order();
}

// The tables reload on every fourth counted reply.
void GangGuRightTopModel::countReply()
{
    if (m_requestCount != RepliesPerReload)
        return;
    ++m_reloads;
    m_requestCount = 0;
}

void GangGuRightTopModel::takeTitle(const QuoteRecord& record)
{
    const QVariant name = valueOf(record, 55);
    // A missing name, previous close or latest price is kept as the text "--".
    m_name = name.isValid() ? changeFFFFFFFF(noValueRule(name)) : NoValueText;
    m_code = QVTools::getCodeString(valueOf(record, QuoteDataTypeIds::StockKey).toString());
    m_zuoShou = valueOf(record, 6).isValid() ? valueOf(record, 6) : QVariant(NoValueText);
    m_nowPrice = valueOf(record, 10).isValid() ? valueOf(record, 10) : QVariant(NoValueText);
    computeChange();
}

void GangGuRightTopModel::computeChange()
{
    // When no change can be worked out, the previous change and percent stay as they are; after
    // forgetStock they are empty.
    if (const std::optional<Change> change = changeOf(m_nowPrice, m_zuoShou)) {
        m_zhangDie = QVTools::stringNumber(change->change, QVTools::getPrecisionTypeWithMarket(market()));
        m_zhangFu = twoDecimals(change->percent);
    }
}

void GangGuRightTopModel::computeAmplitude()
{
    const std::optional<double> amplitude = amplitudeOf(m_quoteSecond[2], m_quoteSecond[3], m_zuoShou);
    // The amplitude is kept as a percentage number: an amplitudeOf result of 0.0412 is stored as
    // "4.120000" and shown by quoteCell as "4.12%".
    m_quoteSecond[AmplitudeRow] = amplitude ? sixDecimals(*amplitude * 100) : NoValueText;
}

void GangGuRightTopModel::computeInnerVolume()
{
    const std::optional<double> volume = numberOf(m_quoteSecond[VolumeRow]);
    const std::optional<double> outer = numberOf(m_quoteFourth[OuterVolumeRow]);
    // For example, a total volume of 1000000 and an outer volume of 600000 give an inner volume of
    // "400000.000000"; if either is missing the result is "--".
    m_quoteFourth[InnerVolumeRow] = volume && outer ? sixDecimals(*volume - *outer) : NoValueText;
}

void GangGuRightTopModel::takeSnapshotValues(const QuoteRecord& record)
{
    const auto take = [&](QString& target, std::uint32_t id) {
        const QuoteValue* value = record.get(id);
        // Only numeric values are taken. A missing value keeps its previous text, and the
        // worked-out rows with id 0 are left for the compute steps below.
        if (id != 0 && value && value->isNumber())
            target = sixDecimals(value->toDouble());
    };
    for (int row = 0; row < QuoteRows; ++row) {
        take(m_quoteSecond[row], QuoteSecondIds[row]);
        take(m_quoteFourth[row], QuoteFourthIds[row]);
    }
    // These run after the loop because they read the high, low, volume and outer volume that the
    // loop has just filled.
    computeAmplitude();
    computeInnerVolume();
    take(m_financialSecond[1], 191);
    take(m_financialFourth[1], 93);
    const QuoteValue* unit = record.get(94);
    // Type 94 fills the trading-unit cell only when it arrives as text, not as a number.
    if (unit && !unit->isNumber())
        m_financialFourth[0] = unit->toText();
}

void GangGuRightTopModel::takePush(const QuoteRecord& record)
{
    if (const auto previousClose = usableValue(record, 6))
        m_zuoShou = noValueRule(*previousClose);
    if (const auto latest = usableValue(record, 10))
        m_nowPrice = noValueRule(*latest);
    computeChange();
    takePushedQuote(record);
    takePushedFinancial(record);
    // Every push raises m_reloads at once, outside the reply count.
    ++m_reloads;
}

void GangGuRightTopModel::takePushedQuote(const QuoteRecord& record)
{
    const auto take = [&](QString& target, std::uint32_t id) {
        if (const auto value = usableValue(record, id))
            target = noValueRule(*value);
    };
    for (int row = 0; row < QuoteRows; ++row)
        take(m_quoteSecond[row], QuoteSecondIds[row]);
    computeAmplitude();
    const std::optional<double> latest = numberOf(m_nowPrice);
    // Market value is the latest price times the total shares from the GangGuTop5 reply; until
    // that reply arrives, the snapshot's value stays.
    if (const std::optional<double> shares = numberOf(m_guben); shares && latest)
        m_quoteFourth[MarketValueRow] = sixDecimals(*latest * *shares);
    take(m_quoteFourth[1], 19);
    const std::optional<double> floating = numberOf(m_liuTongGu);
    const std::optional<double> volume = numberOf(m_quoteSecond[VolumeRow]);
    // Turnover is volume × 100 / float shares, a percentage: 2000000 shares traded against
    // 400000000 float gives "0.500000", shown as "0.50%". Zero float gives "--".
    if (floating && volume)
        m_quoteFourth[TurnoverRow] = *floating == 0 ? NoValueText : sixDecimals(*volume * 100 / *floating);
    // Rows 3 to 5 take their ids, and row 6, the inner volume, is worked out from row 5 right
    // after.
    for (int row = 3; row <= OuterVolumeRow; ++row)
        take(m_quoteFourth[row], QuoteFourthIds[row]);
    computeInnerVolume();
}

void GangGuRightTopModel::takePushedFinancial(const QuoteRecord& record)
{
    // Each pushed value replaces the one from the snapshot or the single-item replies; values not
    // in the push stay.
    const std::pair<std::uint32_t, QString*> targets[] = {{191, &m_financialSecond[1]},
                                                         {93, &m_financialFourth[1]},
                                                         {970, &m_financialSecond[2]},
                                                         {971, &m_financialFourth[2]}};
    for (const auto& [id, target] : targets) {
        if (const auto value = usableValue(record, id))
            *target = noValueRule(*value);
    }
}

QString GangGuRightTopModel::price(const QString& text) const
{
    const int precision = QVTools::getPrecisionTypeWithMarket(market());
    return shownText(text, [precision](double number) { return QVTools::stringNumber(number, precision); });
}

GangGuRightTopModel::Cell GangGuRightTopModel::cell(Table table, int row, int column) const
{
    // Rows outside the table, like unknown columns below, give an empty cell.
    if (row < 0 || row >= rowCount(table))
        return {};
    const bool quote = table == Table::Quote;
    switch (column) {
    case FirstCaption:
        return plain(QString::fromUtf16(quote ? QuoteFirstCaptions[row] : FinancialFirstCaptions[row]));
    case SecondCaption:
        return plain(QString::fromUtf16(quote ? QuoteSecondCaptions[row] : FinancialSecondCaptions[row]));
    case FirstValue:
    case SecondValue:
        return quote ? quoteCell(row, column) : financialCell(row, column);
    default:
        return {};
    }
}

GangGuRightTopModel::Cell GangGuRightTopModel::quoteCell(int row, int column) const
{
    const auto ratio = [](double number) { return twoDecimals(number) + u'%'; };
    if (column == FirstValue) {
        const QString value = changeFFFFFFFF(m_quoteSecond[row]);
        if (row < AmplitudeRow)
            return {price(value), compareWithZuoShou(value)};
        if (row == AmplitudeRow)
            return plain(shownText(value, ratio));
        return plain(row == VolumeRow ? QVTools::withUnit(value) : shownText(value, twoDecimals));
    }
    const QString value = changeFFFFFFFF(m_quoteFourth[row]);
    switch (row) {
    case TurnoverRow:
        return plain(shownText(value, ratio));
    case 3:
        return plain(shownText(value, twoDecimals));
    case 4:
        // A missing value in row 4 shows the text 亏损 instead of "--".
        return plain(value == NoValueText ? u"亏损"_s : shownText(value, twoDecimals));
    case OuterVolumeRow:
    case InnerVolumeRow:
        if (value == NoValueText)
            return plain(value);
        // The outer volume is shown in the rise colour and the inner volume in the fall colour,
        // unless the value is missing.
        return {QVTools::withUnit(value), row == OuterVolumeRow ? QVTools::riseColor() : QVTools::fallColor()};
    default:
        return plain(QVTools::withUnit(value));
    }
}

GangGuRightTopModel::Cell GangGuRightTopModel::financialCell(int row, int column) const
{
    if (column == FirstValue) {
        const QString value = changeFFFFFFFF(m_financialSecond[row]);
        if (row == 0) {
            const QString eps = shownText(value, [](double number) {
                const QString text = QString::number(number, 'f', 3);
                // Rounding happens first, so the check is on the shown text: -0.0004 gives
                // "-0.000" and becomes "0", and 0.004 also becomes "0" because it is below 0.005.
                return std::abs(text.toDouble()) < ZeroEps ? u"0"_s : text;
            });
            const std::optional<double> number = numberOf(eps);
            // The colour follows the sign of the shown number, and "--" stays neutral.
            return {eps, number ? QVTools::getColorByJudgeNumberValue(*number) : QVTools::neutralColor()};
        }
        // Rows 1 and 2 are prices; row 1 is shown in the rise colour when it has a value.
        return {price(value), row == 1 && value != NoValueText ? QVTools::riseColor() : QVTools::neutralColor()};
    }
    const QString value = changeFFFFFFFF(m_financialFourth[row]);
    if (row == 1)
        return {QVTools::withUnit(value), value == NoValueText ? QVTools::neutralColor() : QVTools::riseColor()};
    // Row 0 is shown as the text it was given; row 2 is formatted as a price.
    return plain(row == 0 ? value : price(value));
}
