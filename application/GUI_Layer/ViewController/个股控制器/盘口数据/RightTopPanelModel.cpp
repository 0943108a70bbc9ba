/*
 * Runs the request-and-reply flow shared by the single-stock top panel models.
 * `requestForStateData` stores a checked code and market, then lets the subclass send its snapshot
 * requests. `receiveStuffData` filters replies by instance id and stock key, sending the snapshot
 * instance through `takeSnapshot`, the title notification, the change callback, `afterSnapshot`
 * and the push subscription, and other instances through `takeReply`. `receiveRealTimeData`
 * filters pushes by stock key. The static helpers turn record values into numbers, texts, units,
 * colours and the title, treating NaN, infinity, unparsable text and the no-value mark alike as no
 * value.
 */
#include "RightTopPanelModel.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include <cmath>

using namespace Qt::StringLiterals;
namespace Ids = QuoteDataTypeIds;

namespace {
const QString NoValueText = u"--"_s;
constexpr int KeepSign = 2;

QString decimal(double value, int decimals)
{
    return QVTools::number(value, decimals, KeepSign, false);
}

// Shared by `titleFor` and the default `titleWithoutValue`, so both missing-value paths give the
// same three neutral "--" fields.
RightTopPanelModel::Title noValueTitle()
{
    const RightTopPanelModel::TitleField none{NoValueText, QVTools::neutralColor()};
    return {none, none, none};
}
}

// Each null service pointer falls back to its shared instance on its own, so a caller may pass any
// subset of the three.
RightTopPanelModel::RightTopPanelModel(Facts facts, const Services& services)
    : m_facts(std::move(facts)),
      m_service(services.dataService ? services.dataService : &MacDataService::sharedInstance()),
      m_pool(services.pool ? services.pool : &SubscribeDataPool::sharedInstance()),
      m_center(services.center ? services.center : &NotificationCenter::sharedInstance())
{
}

RightTopPanelModel::~RightTopPanelModel() = default;

bool RightTopPanelModel::requestForStateData(const QString& code, const QString& market)
{
    // Both values are checked before anything is stored, so a refused pair keeps the previous
    // stock and sends nothing; an accepted pair is stored before `sendSnapshotRequests`, which can
    // then read it.
    if (!QVTools::isSafeRequestValue(code) || !QVTools::isSafeRequestValue(market))
        return false;
    m_stockCode = code;
    m_market = market;
    sendSnapshotRequests();
    return true;
}

void RightTopPanelModel::order()
{
    // Without a stock nothing is subscribed; the push data types come from the facts.
    if (hasStock())
        m_pool->subscribeCode({m_stockCode}, m_market, m_facts.pushDataTypes, this);
}

void RightTopPanelModel::deleteOrder()
{
    if (hasStock())
        m_pool->disSubscribeCode({m_stockCode}, m_market, this);
}

void RightTopPanelModel::write(const QString& text, long instance)
{
    m_service->writeTextData(text, WriteTimeout, this, instance);
}

// The default ignores the instance id and compares only the record's stock key; an empty key never
// matches, since `hasStock` requires a non-empty market and code.
bool RightTopPanelModel::isOwnRecord(long, const QuoteRecord& record) const
{
    return hasStock() && stockKeyOf(record) == stockKey();
}

void RightTopPanelModel::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    // Only the first body record is looked at. A reply is dropped unless it is a
    // `PCDBFileDataModel` with rows, under one of the panel's instance ids, and accepted by
    // `isOwnRecord`.
    const auto table = std::dynamic_pointer_cast<const PCDBFileDataModel>(model);
    if (!table || table->arrBody().isEmpty())
        return;
    const long instance = table->instanceId();
    const QuoteRecord& record = table->arrBody().first();
    if (!m_facts.instanceIds.contains(instance) || !isOwnRecord(instance, record))
        return;
    // Replies under the panel's other instances only feed `takeReply` and a redraw; they post no
    // title notification and subscribe to nothing.
    if (instance != m_facts.snapshotInstance) {
        takeReply(instance, record);
        changed();
        return;
    }
    // The snapshot is stored before the notification and the redraw read it, and the subscription
    // comes only after both. Every accepted snapshot subscribes again.
    takeSnapshot(record);
    postTitleNotification();
    changed();
    afterSnapshot();
    subscribeAfterSnapshot();
}

void RightTopPanelModel::takeReply(long, const QuoteRecord&) {}

void RightTopPanelModel::receiveRealTimeData(const QList<QuoteRecord>& rows)
{
    // Only the first row of a push is examined.
    if (rows.isEmpty() || !hasStock())
        return;
    if (stockKeyOf(rows.first()) != stockKey()) {
        // A row of another stock goes to `takeOtherPush`; the view redraws only when that returns
        // true, and no title notification follows.
        if (takeOtherPush(rows.first()))
            changed();
        return;
    }
    takePush(rows.first());
    postTitleNotification();
    changed();
}

void RightTopPanelModel::subscribeAfterSnapshot()
{
    // With `DeleteThenOrder` the current subscription is dropped before the new one is made.
    if (m_facts.subscription == Subscription::DeleteThenOrder)
        deleteOrder();
    order();
}

void RightTopPanelModel::changed()
{
    // Without a callback an accepted reply or push changes the model silently.
    if (m_changed)
        m_changed();
}

RightTopPanelModel::Title RightTopPanelModel::title() const
{
    // `titleValues` lists price, change percent, change, so index 2 is passed as the change and
    // index 1 as the percent. When any of them is missing, the subclass's `titleWithoutValue` is
    // used instead of `titleFor`'s own "--" title.
    const QVariantList values = titleValues();
    if (!numberOf(values.value(0)) || !numberOf(values.value(1)) || !numberOf(values.value(2)))
        return titleWithoutValue();
    return titleFor(values.value(0), values.value(2), values.value(1), priceDecimals(), m_facts.zeroChangeWithPlus,
                    m_facts.percentDecimals);
}

RightTopPanelModel::Title RightTopPanelModel::titleFor(const QVariant& price, const QVariant& change,
                                                      const QVariant& changePercent, int decimals,
                                                      bool zeroChangeWithPlus, std::optional<int> percentDecimals)
{
    const std::optional<double> priceNumber = numberOf(price);
    const std::optional<double> changeNumber = numberOf(change);
    const std::optional<double> percentNumber = numberOf(changePercent);
    if (!priceNumber || !changeNumber || !percentNumber)
        return noValueTitle();
    QString priceText = decimal(*priceNumber, decimals);
    QString changeText = decimal(*changeNumber, decimals);
    // `percentDecimals` overrides only the percent: decimals 3 with `percentDecimals` 2 gives
    // price and change three places and the percent two; without it, all three get three.
    QString percentText = decimal(*percentNumber, percentDecimals.value_or(decimals)) + u'%';
    // A change that rounds to 0 shows as none.
    const double shownChange = changeText.toDouble();
    QColor color = QVTools::neutralColor();
    if (shownChange > 0) {
        color = QVTools::riseColor();
        priceText += u'↑';
        changeText.prepend(u'+');
        percentText.prepend(u'+');
    } else if (shownChange < 0) {
        color = QVTools::fallColor();
        priceText += u'↓';
    } else if (zeroChangeWithPlus) {
        changeText.prepend(u'+');
        percentText.prepend(u'+');
    }
    return {{priceText, color}, {changeText, color}, {percentText, color}};
}

RightTopPanelModel::Title RightTopPanelModel::titleWithoutValue() const
{
    return noValueTitle();
}

QVariantList RightTopPanelModel::titleNotificationObject() const
{
    // The identity comes first, then the member's title values as they stand, including any extras
    // beyond the three the title uses.
    const QVariantList identity{stockName(), m_stockCode, m_facts.kind};
    return {QVariant(identity), QVariant(titleValues())};
}

void RightTopPanelModel::postTitleNotification()
{
    m_center->post(AppNotification::fkTitleViewDataShouldUpdateNotification, titleNotificationObject());
}

QString RightTopPanelModel::withUnit(const QString& text) const
{
    if (text == NoValueText)
        return text;
    const std::optional<double> number = numberOf(text);
    // Magnitudes of 10^12 or more bypass `QVTools::withUnit` and use `topUnitText`, with the sign
    // put back in front. By default -2.5e12 gives "-" followed by 2.5 with two places and 万亿.
    if (number && std::abs(*number) >= 1e12)
        return (*number < 0 ? u"-"_s : QString()) + topUnitText(std::abs(*number));
    return QVTools::withUnit(text);
}

QString RightTopPanelModel::topUnitText(double magnitude) const
{
    return decimal(magnitude / 1e12, 2) + u"万亿"_s;
}

QColor RightTopPanelModel::compareWithZuoShou(const QString& value) const
{
    const std::optional<double> number = numberOf(value);
    const std::optional<double> reference = referencePrice();
    // Equality is exact, so any difference from the reference, however small, takes a rise or fall
    // colour.
    if (!number || !reference || *number == *reference)
        return QVTools::neutralColor();
    return *number > *reference ? QVTools::riseColor() : QVTools::fallColor();
}

QVariant RightTopPanelModel::valueOf(const QuoteRecord& record, std::uint32_t id)
{
    // An absent id gives an invalid `QVariant`; a numeric value becomes a double, anything else
    // its text.
    const QuoteValue* value = record.get(id);
    if (!value)
        return QVariant();
    if (value->isNumber())
        return value->toDouble();
    return value->toText();
}

std::optional<double> RightTopPanelModel::numberOf(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // Texts are trimmed before parsing, so " 12.5 " reads as 12.5; other kinds go through
    // `QVariant`'s own conversion.
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    // A NaN or infinite result, or exactly `Ids::NoValue`, counts as no value.
    if (!ok || !std::isfinite(number) || number == Ids::NoValue)
        return std::nullopt;
    return number;
}

QString RightTopPanelModel::stockKeyOf(const QuoteRecord& record)
{
    // A record without the stock key gives an empty string, which never equals the key of a panel
    // that has a stock.
    const QuoteValue* key = record.get(Ids::StockKey);
    if (!key)
        return QString();
    const QString text = key->toText();
    return QVTools::getMarketString(text) + QVTools::getCodeString(text);
}

QString RightTopPanelModel::noValueRule(const QVariant& value)
{
    if (!value.isValid())
        return NoValueText;
    // Texts are kept as they are, even when not numeric; only an empty text becomes "--".
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty() ? NoValueText : value.toString();
    const std::optional<double> number = numberOf(value);
    // Numbers are written with up to 15 significant digits, so 0.1 gives "0.1" rather than a long
    // binary expansion.
    return number ? QString::number(*number, 'g', 15) : NoValueText;
}

std::optional<QVariant> RightTopPanelModel::usableValue(const QuoteRecord& record, std::uint32_t id)
{
    const QVariant value = valueOf(record, id);
    // Any text passes, but a non-text value must be a usable number.
    if (!value.isValid() || (value.typeId() != QMetaType::QString && !numberOf(value)))
        return std::nullopt;
    return value;
}

std::optional<RightTopPanelModel::Change> RightTopPanelModel::changeOf(const QVariant& latest,
                                                                       const QVariant& previousClose)
{
    const std::optional<double> price = numberOf(latest);
    const std::optional<double> base = numberOf(previousClose);
    // A latest price of 0 counts as missing, like a previous close of 0. Latest 11 over previous
    // close 10 gives change 1 and percent 10.
    if (!price || *price == 0 || !base || *base == 0)
        return std::nullopt;
    return Change{*price - *base, (*price - *base) / *base * 100};
}

std::optional<double> RightTopPanelModel::amplitudeOf(const QVariant& high, const QVariant& low,
                                                      const QVariant& previousClose)
{
    const std::optional<double> highest = numberOf(high);
    const std::optional<double> lowest = numberOf(low);
    const std::optional<double> base = numberOf(previousClose);
    if (!highest || !lowest || !base || *base == 0)
        return std::nullopt;
    // A ratio, not a percentage: high 11, low 9 and previous close 10 give 0.2.
    return (*highest - *lowest) / *base;
}
