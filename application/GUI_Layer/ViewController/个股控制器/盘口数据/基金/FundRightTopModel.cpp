/*
 * Builds the fund quote panel's data on the A-share model. A free function gathers the facts for
 * the base constructor, and the snapshot is requested once with its own datatype text. Each record
 * then fills a seven-row second column, where active sell comes from the record only on snapshots
 * and is replaced by volume minus active buy whenever both are numbers. Cells are formatted per
 * row from the stored variants, with "--" for anything not numeric.
 */
#include "FundRightTopModel.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "Public/QVTools.h"

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// Sent verbatim as the datatype parameter of the one snapshot request; the push subscription uses
// its own list in fundFacts.
constexpr const char* SnapshotDataTypes =
    "5,55,6,461256,395720,10,199112,19,264648,1968584,7,6,9,8,1247689,330184,69,70,13,1771976,14,15,24,25,26,27,28,"
    "29,30,31,32,33,34,35,150,151,152,153,154,155,156,157,2722266,330184,2820564";

// Row order here, in SecondValueIds and in SecondRow must agree: row n shows label n with the
// value of id n.
const std::array<const char16_t*, FundRightTopModel::FundStateRows> SecondLabels = {
    u"成交额", u"换手率", u"净值", u"外盘", u"内盘", u"总量", u"量比"};
// Id 15 (active sell) counts only until volume and active buy give it.
constexpr std::array<std::uint32_t, FundRightTopModel::FundStateRows> SecondValueIds = {19, 1968584, 2722266, 14,
                                                                                       15, 13,      1771976};
enum SecondRow { AmountRow, TurnoverRow, NetAssetValueRow, ActiveBuyRow, ActiveSellRow, VolumeRow, VolumeRatioRow };

// A free function because the facts are needed in the base's mem-initializer list, before the
// object exists.
RightTopPanelModel::Facts fundFacts()
{
    RightTopPanelModel::Facts facts;
    facts.instanceIds = {QuoteInstanceIds::FundTopSnapshot};
    facts.snapshotInstance = QuoteInstanceIds::FundTopSnapshot;
    facts.kind = u"SingleStock"_s;
    facts.zeroChangeWithPlus = true;
    facts.subscription = RightTopPanelModel::Subscription::Order;
    facts.decimals = 3;
    facts.percentDecimals = 2;
    facts.pushDataTypes = {5,   55,  6,   10,  7,   9,   8,   19,  13,  14,     15,     24,      25,      26,     27,
                           28,  29,  30,  31,  32,  33,  34,  35,  69,  70,     150,    151,     152,     153,    154,
                           155, 156, 157, 199112, 461256, 395720, 264648, 1968584, 1247689, 330184, 1771976, 2722266,
                           330184, 2820564};
    return facts;
}

SingleStockRightTopModel::Cell plainCell(const QString& text, const QColor& color = QVTools::neutralColor())
{
    return {text, color};
}
}

FundRightTopModel::FundRightTopModel(const Services& services)
    : SingleStockRightTopModel(fundFacts(), services)
{
    setLowestLevelPrice(-std::numeric_limits<double>::infinity());
}

void FundRightTopModel::sendSnapshotRequests()
{
    // The bracketed instance is part of the text the server expects.
    const long instance = facts().snapshotInstance;
    // The first arg replaces both %1 places, the plain instance field and the bracketed one,
    // before %2 to %4 take code, market and types; the request is written under that same
    // instance.
    write(u"id=1&instance=%1&zipversion=3&[%1]&codelist=%2&market=%3&datatype=%4"_s.arg(instance).arg(
              stockCode(), market(), QLatin1String(SnapshotDataTypes)),
          instance);
}

void FundRightTopModel::takeSecondColumn(const QuoteRecord& record, bool keepMissing)
{
    std::array<QVariant, StateRows>& values = secondValues();
    for (int row = 0; row < FundStateRows; ++row) {
        // Pushes leave active sell to volume and active buy.
        if (keepMissing && row == ActiveSellRow)
            continue;
        takeValue(values[row], record, SecondValueIds[row], keepMissing);
    }
    // Runs after every take, so a derived active sell wins over the snapshot's own value: volume
    // 1200 and active buy 700 give 500. If either is missing, the earlier value stays.
    computeActiveSell();
}

void FundRightTopModel::computeActiveSell()
{
    std::array<QVariant, StateRows>& values = secondValues();
    const std::optional<double> volume = numberOf(values[VolumeRow]);
    const std::optional<double> activeBuy = numberOf(values[ActiveBuyRow]);
    if (volume && activeBuy)
        values[ActiveSellRow] = *volume - *activeBuy;
}

QString FundRightTopModel::secondLabel(int row) const
{
    // row must lie in 0..6; the array is indexed unchecked.
    return QString::fromUtf16(SecondLabels[row]);
}

SingleStockRightTopModel::Cell FundRightTopModel::secondValueCell(int row) const
{
    const QVariant& value = secondValues()[row];
    const std::optional<double> number = numberOf(value);
    if (!number)
        return plainCell(u"--"_s);
    switch (row) {
    case AmountRow:
        return plainCell(withUnit(QString::number(*number, 'f', 2)));
    case TurnoverRow:
        // A plus sign only above zero: 1.234 shows "+1.23%", 0 shows "0.00%".
        return plainCell((*number > 0 ? u"+"_s : QString()) + QString::asprintf("%.2f%%", *number));
    case NetAssetValueRow:
        return plainCell(QString::asprintf("%.3f", *number));
    case ActiveBuyRow:
        // Active buy and sell take the rise and fall colors and are formatted from the raw
        // variant, not the parsed number.
        return plainCell(hundredsWithUnit(value), QVTools::riseColor());
    case ActiveSellRow:
        return plainCell(hundredsWithUnit(value), QVTools::fallColor());
    case VolumeRow:
        return plainCell(hundredsWithUnit(value));
    default:
        return plainCell(QString::asprintf("%.2f", *number));
    }
}
