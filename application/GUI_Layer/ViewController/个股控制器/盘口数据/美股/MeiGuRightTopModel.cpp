/*
 * Keeps the US stock panel's values as texts in one PankouDataItem and turns them into cell texts
 * and colours. The snapshot and every push go through dealWithReceiveData, which merges each field
 * that carries a usable number. It then works out change, amplitude, amount, market value and P/B
 * from the merged record. The replies on the second and third instances fill in total shares and
 * net assets per share for later rows. cell looks up a field's CellRule and formats the value by
 * its CellStyle.
 */
#include "MeiGuRightTopModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Public/QVTools.h"

#include <algorithm>

using namespace Qt::StringLiterals;
namespace Ids = QuoteDataTypeIds;

namespace {
const QString NoValueText = u"--"_s;
const QString LossText = u"亏损"_s;

// The snapshot list differs from facts.pushDataTypes: it carries 3541450 and lacks 1566 and 19.
// 1566 is asked for in a second request on the same instance.
constexpr const char* SnapshotDataTypes =
    "5,55,24,25,30,31,7,6,8,9,10,199112,264648,13,95,96,3541450,2034120,1149395,1968584,330184";

// Uses up to 15 significant digits with no trailing zeros: 12.50 gives "12.5", and 1e15 gives
// "1e+15".
QString plainText(double number)
{
    return QString::number(number, 'g', 15);
}

// The row's number under the id as plain text; nothing unless it is a number with a value.
std::optional<QString> taken(const QuoteRecord& row, std::uint32_t id)
{
    // A field absent from the row, a non-number, or the no-value mark all give nothing, so
    // takeInto keeps the old text.
    const QuoteValue* value = row.get(id);
    if (!value || !value->isNumber() || value->toDouble() == Ids::NoValue)
        return std::nullopt;
    return plainText(value->toDouble());
}

void takeInto(QString& field, const QuoteRecord& row, std::uint32_t id)
{
    if (const auto text = taken(row, id))
        field = *text;
}

// A kept text's number; "--" and other texts count as 0.
double zeroIfNone(const QString& text)
{
    return RightTopPanelModel::numberOf(text).value_or(0);
}

bool isUsable(const std::optional<double>& number)
{
    // Both a missing number and 0 fail this check, which keeps the divisions below away from zero.
    return number && *number != 0;
}

RightTopPanelModel::TitleField plain(const QString& text, const QColor& color = QColor())
{
    return {text, color};
}

// How a cell shows its value; the styles up to Whole show "--" in neutral dark.
enum class CellStyle { JudgedPrice, RisePrice, FallPrice, Whole, PreviousClose, Percent, TwoDecimals, WithUnit };

struct CellRule
{
    MeiGuRightTopModel::Field field;
    QString PankouDataItem::*value;
    CellStyle style;
};

using F = MeiGuRightTopModel::Field;
// Each of the 18 Field values has exactly one rule here. cell finds a rule by linear search, so
// the order of the rules does not matter.
const CellRule CellRules[] = {
    {F::SolePrice, &PankouDataItem::solePrice, CellStyle::JudgedPrice},
    {F::BuyPrice, &PankouDataItem::buyPrice, CellStyle::JudgedPrice},
    {F::KaiPan, &PankouDataItem::kaiPan, CellStyle::JudgedPrice},
    {F::ZuiGao, &PankouDataItem::zuiGao, CellStyle::JudgedPrice},
    {F::ZuiDi, &PankouDataItem::zuiDi, CellStyle::JudgedPrice},
    {F::SoleNum, &PankouDataItem::soleNum, CellStyle::Whole},
    {F::BuyNum, &PankouDataItem::buyNum, CellStyle::Whole},
    {F::ZuoShou, &PankouDataItem::zuoShou, CellStyle::PreviousClose},
    {F::ZhouZuiGao, &PankouDataItem::zhouZuiGao, CellStyle::RisePrice},
    {F::ZhouZuiDi, &PankouDataItem::zhouZuiDi, CellStyle::FallPrice},
    {F::ZhenFu, &PankouDataItem::zhenFu, CellStyle::Percent},
    {F::HuanShouLv, &PankouDataItem::huanShouLv, CellStyle::Percent},
    {F::ShiYingDong, &PankouDataItem::shiYingDong, CellStyle::TwoDecimals},
    {F::ShiJingLv, &PankouDataItem::shiJingLv, CellStyle::TwoDecimals},
    {F::JingLiRun, &PankouDataItem::jingLiRun, CellStyle::WithUnit},
    {F::ZongLiang, &PankouDataItem::zongLiang, CellStyle::WithUnit},
    {F::ZongShiZhi, &PankouDataItem::zongShiZhi, CellStyle::WithUnit},
    {F::ChengJiaoE, &PankouDataItem::chengJiaoE, CellStyle::WithUnit},
};

RightTopPanelModel::Facts meiGuFacts()
{
    RightTopPanelModel::Facts facts;
    facts.instanceIds = {QuoteInstanceIds::MeiGuTop1, QuoteInstanceIds::MeiGuTop2, QuoteInstanceIds::MeiGuTop3};
    facts.snapshotInstance = QuoteInstanceIds::MeiGuTop1;
    facts.kind = u"SingleStock"_s;
    facts.zeroChangeWithPlus = false;
    facts.subscription = RightTopPanelModel::Subscription::Order;
    facts.decimals = 3;
    facts.percentDecimals = 2;
    facts.pushDataTypes = {5,  55, 24,      25,     30,     31,      7,       6,       8,      9,  10,
                           199112, 264648, 13, 95, 96, 1566, 2034120, 1149395, 1968584, 330184, 19};
    return facts;
}
}

MeiGuRightTopModel::MeiGuRightTopModel(const Services& services)
    : RightTopPanelModel(meiGuFacts(), services)
{
}

void MeiGuRightTopModel::sendSnapshotRequests()
{
    // The market's decimals replace the default of 3 before any reply arrives, so every price is
    // formatted with them.
    m_priceDecimals = QVTools::getPrecisionTypeWithMarket(market());
    requestFor(QuoteInstanceIds::MeiGuTop1, SnapshotDataTypes);
    requestFor(QuoteInstanceIds::MeiGuTop1, "1566");
}

void MeiGuRightTopModel::afterSnapshot()
{
    // These replies are routed by takeReply: 402 goes into guBen and 1005 into meiGuJZC.
    requestFor(QuoteInstanceIds::MeiGuTop2, "402");
    requestFor(QuoteInstanceIds::MeiGuTop3, "1005");
}

void MeiGuRightTopModel::requestFor(long instance, const char* dataTypes)
{
    write(u"id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=%4"_s.arg(instance)
              .arg(stockCode(), market(), QLatin1String(dataTypes)),
          instance);
}

bool MeiGuRightTopModel::isOwnRecord(long instance, const QuoteRecord& record) const
{
    // A row without the stock key cannot be checked against the code, so it is accepted whenever a
    // stock is set.
    if (!record.get(Ids::StockKey))
        return hasStock();
    return RightTopPanelModel::isOwnRecord(instance, record);
}

void MeiGuRightTopModel::takeReply(long instance, const QuoteRecord& record)
{
    if (instance == QuoteInstanceIds::MeiGuTop2)
        takeInto(m_item.guBen, record, 402);
    else if (instance == QuoteInstanceIds::MeiGuTop3)
        takeInto(m_item.meiGuJZC, record, 1005);
}

void MeiGuRightTopModel::dealWithReceiveData(const QuoteRecord& row)
{
    const QString name = valueOf(row, 55).toString();
    if (!name.isEmpty())
        m_item.stockName = name;
    const QString key = valueOf(row, Ids::StockKey).toString();
    if (!key.isEmpty())
        m_item.stockCode = QVTools::getCodeString(key);
    // The row's market value is taken first, so takePrice can overwrite it with total shares times
    // the price once guBen is known.
    takeInto(m_item.zongShiZhi, row, 3541450);
    takePrice(row);
    takeInto(m_item.solePrice, row, 30);
    takeInto(m_item.buyPrice, row, 24);
    takeInto(m_item.buyNum, row, 25);
    takeInto(m_item.soleNum, row, 31);
    takeInto(m_item.kaiPan, row, 7);
    takeInto(m_item.zuoShou, row, 6);
    // Change is worked out after this row's price and previous close are merged; where the row
    // lacks either one, the kept text is used instead.
    computeChange();
    takeInto(m_item.zuiDi, row, 9);
    takeInto(m_item.zuiGao, row, 8);
    computeAmplitude();
    takeInto(m_item.jingLiRun, row, 1566);
    takeInto(m_item.zongLiang, row, 13);
    computeAmount();
    takeInto(m_item.zhouZuiGao, row, 95);
    takeInto(m_item.zhouZuiDi, row, 96);
    // If the id is absent or not a number, the old P/E stays. If it is a number equal to the
    // no-value mark, taken gives nothing and the cell shows LossText.
    if (const QuoteValue* peRatio = row.get(2034120); peRatio && peRatio->isNumber())
        m_item.shiYingDong = taken(row, 2034120).value_or(LossText);
    takeInto(m_item.huanShouLv, row, 1968584);
    // A row that carries 1149395 overrides the P/B that takePrice just worked out.
    takeInto(m_item.shiJingLv, row, 1149395);
}

void MeiGuRightTopModel::takePrice(const QuoteRecord& row)
{
    const auto price = taken(row, 10);
    if (!price)
        return;
    m_item.nowPrice = *price;
    const double latest = zeroIfNone(*price);
    // For example, guBen "1000000" and a price of 12.5 give a zongShiZhi of "12500000".
    if (m_item.guBen != NoValueText) {
        const double marketValue = zeroIfNone(m_item.guBen) * latest;
        if (marketValue != Ids::NoValue)
            m_item.zongShiZhi = plainText(marketValue);
    }
    // Over net assets of 0 or none, P/B keeps what it showed.
    const std::optional<double> netAssets = numberOf(m_item.meiGuJZC);
    // For example, a price of 30 over net assets of 15 gives a P/B of "2".
    if (isUsable(netAssets) && latest / *netAssets != Ids::NoValue)
        m_item.shiJingLv = plainText(latest / *netAssets);
}

void MeiGuRightTopModel::computeChange()
{
    const std::optional<double> latest = numberOf(m_item.nowPrice);
    const std::optional<double> previousClose = numberOf(m_item.zuoShou);
    // A price or previous close of 0 or none leaves change and percent as they were. For example,
    // a latest price of 105 against 100 gives "5" and "5".
    if (!isUsable(latest) || !isUsable(previousClose))
        return;
    const double change = *latest - *previousClose;
    m_item.zhangDie = plainText(change);
    m_item.zhangFu = plainText(change / *previousClose * 100);
}

void MeiGuRightTopModel::computeAmplitude()
{
    // For example, a high of 110 and a low of 100 over a previous close of 100 give 10. An
    // amplitude of 0 leaves the old text.
    const double previousClose = zeroIfNone(m_item.zuoShou);
    if (previousClose == 0)
        return;
    const double amplitude = (zeroIfNone(m_item.zuiGao) - zeroIfNone(m_item.zuiDi)) / previousClose * 100;
    // Kept unrounded: the cell rounds it to two decimals, as the lists do.
    if (amplitude != 0 && amplitude != Ids::NoValue)
        m_item.zhenFu = plainText(amplitude);
}

void MeiGuRightTopModel::computeAmount()
{
    const std::optional<double> latest = numberOf(m_item.nowPrice);
    const std::optional<double> volume = numberOf(m_item.zongLiang);
    // "%.f" writes a rounded whole number with no exponent, so 12.5 × 1000 gives "12500".
    if (latest && volume)
        m_item.chengJiaoE = QString::asprintf("%.f", *latest * *volume);
}

std::optional<double> MeiGuRightTopModel::referencePrice() const
{
    const std::optional<double> previousClose = numberOf(m_item.zuoShou);
    // A previous close of 0 counts as unknown, just like a missing one.
    return isUsable(previousClose) ? previousClose : std::nullopt;
}

QVariantList MeiGuRightTopModel::titleValues() const
{
    return {m_item.nowPrice, m_item.zhangFu, m_item.zhangDie};
}

RightTopPanelModel::Title MeiGuRightTopModel::titleWithoutValue() const
{
    // The record's texts as they stand, in the colours shown before.
    return {plain(m_item.nowPrice), plain(m_item.zhangDie), plain(m_item.zhangFu)};
}

QString MeiGuRightTopModel::priceText(const QString& value) const
{
    return QVTools::stringNumber(numberOf(value), priceDecimals());
}

std::optional<RightTopPanelModel::TitleField> MeiGuRightTopModel::cell(Field field) const
{
    const auto found = std::find_if(std::begin(CellRules), std::end(CellRules),
                                    [field](const CellRule& rule) { return rule.field == field; });
    if (found == std::end(CellRules))
        return std::nullopt;
    const QString& value = m_item.*found->value;
    const std::optional<double> number = numberOf(value);
    // A "--" previous close keeps its shown text. The four styles from JudgedPrice through Whole
    // show "--" in neutral, and the other styles keep their shown colour.
    if (value == NoValueText) {
        if (found->style == CellStyle::PreviousClose)
            return std::nullopt;
        return plain(value, found->style <= CellStyle::Whole ? QVTools::neutralColor() : QColor());
    }
    switch (found->style) {
    case CellStyle::JudgedPrice:
        // The price is coloured by comparing it with the previous close.
        return plain(priceText(value), compareWithZuoShou(value));
    case CellStyle::RisePrice:
        return plain(priceText(value), QVTools::riseColor());
    case CellStyle::FallPrice:
        return plain(priceText(value), QVTools::fallColor());
    case CellStyle::Whole:
        // This truncates toward zero, so "1500.7" shows as "1500"; a text that is not a number
        // shows "0".
        return plain(QString::number(static_cast<long long>(number.value_or(0))), QVTools::neutralColor());
    case CellStyle::PreviousClose:
        return plain(priceText(value));
    case CellStyle::Percent:
        return plain(number ? QString::asprintf("%.2f%%", *number) : value);
    case CellStyle::TwoDecimals:
        // A non-number text such as LossText for P/E is shown unchanged.
        return plain(number ? QString::asprintf("%.2f", *number) : value);
    case CellStyle::WithUnit:
        return plain(withUnit(value));
    }
    return std::nullopt;
}
