/*
 * Turns quote records into trade-side stock items keyed by code and hands the whole collection to
 * a delegate. requestNowQueryDataItems builds the query module on first use and makes this object
 * its delegate. The module then calls receiveQuotaData for a one-off answer or
 * receiveRealTimeQuotaData for a push; both merge the records and then tell the delegate, with the
 * matching push flag. Merging writes only the fields a record carries, formatted to the code's
 * precision, so a later partial record updates the earlier item.
 */
#include "Trade/JYChangeQuotaDataToTradeModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Public/QVTools.h"
#include "Public/QueryQuotaDataModule.h"
#include "Trade/tools.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Item = JYQuotaStockInfoItemToTradeModel;
using Levels = std::array<std::uint32_t, Item::BookLevels>;

// The id for book level n sits at index n-1 of each table, and mergeRecord walks the four tables
// in step.
constexpr Levels BuyPriceIds{24, 26, 28, 150, 154};
constexpr Levels BuyAmountIds{25, 27, 29, 151, 155};
constexpr Levels SellPriceIds{30, 32, 34, 152, 156};
constexpr Levels SellAmountIds{31, 33, 35, 153, 157};

// Pairs a quote id with the item setter that receives its formatted price, so the plain price
// fields are filled by one loop.
struct PriceField
{
    std::uint32_t id;
    void (Item::*set)(const QString&);
};

constexpr PriceField PriceFields[] = {
    {QuoteDataTypeIds::LatestPrice, &Item::setStrXinjia},
    {QuoteDataTypeIds::PreviousClose, &Item::setStrZuoshou},
    {QuoteDataTypeIds::LimitUpPrice, &Item::setStrZhangTing},
    {QuoteDataTypeIds::LimitDownPrice, &Item::setStrDieTing},
};

// A number other than the no-value mark, infinity or NaN.
std::optional<double> numberOf(const QuoteRecord& record, std::uint32_t id)
{
    const QuoteValue* value = record.get(id);
    if (!value || !value->isNumber() || QVTools::isAbnormalNumber(value->toDouble()))
        return std::nullopt;
    return value->toDouble();
}

// A text other than an empty one, "NULL" or "NUL".
std::optional<QString> textOf(const QuoteRecord& record, std::uint32_t id)
{
    const QuoteValue* value = record.get(id);
    if (!value || value->kind() != QuoteValue::Kind::Text || tools::isNilOrEmpty(value->toText()))
        return std::nullopt;
    return value->toText();
}

} // namespace

JYChangeQuotaDataToTradeModel::JYChangeQuotaDataToTradeModel(const Collaborators& collaborators)
    : m_with(collaborators)
{
}

JYChangeQuotaDataToTradeModel::~JYChangeQuotaDataToTradeModel() = default;

void JYChangeQuotaDataToTradeModel::requestNowQueryDataItems(const QList<int>& dataItems, const QStringList& codes,
                                                             bool isNeedPush)
{
    // Empty lists return before any module is built, so nothing is queried.
    if (dataItems.isEmpty() || codes.isEmpty())
        return;
    // The module is built once and reused by later requests. It gets this object as its delegate
    // right away so its answers come back here.
    if (!m_queryQuotaDataModule) {
        m_queryQuotaDataModule = std::make_unique<QueryQuotaDataModule>(m_with.service, m_with.pool);
        m_queryQuotaDataModule->setDelegate(this);
    }
    m_queryQuotaDataModule->queryDataItems(dataItems, codes, isNeedPush);
}

void JYChangeQuotaDataToTradeModel::stopPushQuotaData()
{
    // Before any request there is no module, and stopping does nothing.
    if (m_queryQuotaDataModule)
        m_queryQuotaDataModule->disSubscribe();
}

void JYChangeQuotaDataToTradeModel::receiveQuotaData(const QHash<QString, QuoteRecord>& records)
{
    setStockQuotaDataSource(records);
    tellDelegate(false);
}

void JYChangeQuotaDataToTradeModel::receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records)
{
    setStockQuotaDataSource(records);
    tellDelegate(true);
}

void JYChangeQuotaDataToTradeModel::tellDelegate(bool isPush)
{
    // The delegate receives the whole dictionary, codes from earlier batches included, not only
    // this batch.
    if (m_delegate)
        m_delegate->receiveNowQuotaData(m_changeQuotaDataDic, isPush);
}

void JYChangeQuotaDataToTradeModel::setStockQuotaDataSource(const QHash<QString, QuoteRecord>& records)
{
    // operator[] inserts a default item for a new code and returns the existing item otherwise. In
    // this code fields a record lacks keep their earlier values.
    for (auto record = records.cbegin(); record != records.cend(); ++record)
        mergeRecord(m_changeQuotaDataDic[record.key()], record.key(), record.value());
}

void JYChangeQuotaDataToTradeModel::mergeRecord(Item& item, const QString& code, const QuoteRecord& record) const
{
    // Precision is set first because the price lambda below reads it from the item.
    item.setNPrecisionType(quint64(tools::getCodeDecimal(code, m_with.config)));
    if (const std::optional<QString> stockKey = textOf(record, QuoteDataTypeIds::StockKey))
        item.setStrStockMarket(QString(*stockKey).remove(code));
    const auto price = [&item](double number) {
        return nPriceChangeStringWithPrecisionType(item.nPrecisionType(), number);
    };
    for (const PriceField& field : PriceFields) {
        if (const std::optional<double> number = numberOf(record, field.id))
            (item.*field.set)(price(*number));
    }
    // Prices use the item's precision, while amounts go through whole-lot rounding.
    for (int level = 1; level <= Item::BookLevels; ++level) {
        const std::size_t index = std::size_t(level - 1);
        if (const std::optional<double> number = numberOf(record, BuyPriceIds[index]))
            item.setStrBuyPrice(level, price(*number));
        if (const std::optional<double> number = numberOf(record, SellPriceIds[index]))
            item.setStrSellPrice(level, price(*number));
        if (const std::optional<double> number = numberOf(record, BuyAmountIds[index]))
            item.setStrBuyAmount(level, nAmountChangeStringWithAmount(*number));
        if (const std::optional<double> number = numberOf(record, SellAmountIds[index]))
            item.setStrSellAmount(level, nAmountChangeStringWithAmount(*number));
    }
    if (const std::optional<QString> name = textOf(record, QuoteDataTypeIds::StockName))
        item.setStrStockName(*name);
}

QString JYChangeQuotaDataToTradeModel::nPriceChangeStringWithPrecisionType(quint64 decimals, double price)
{
    // Beyond single precision's range the price is shown as it came, never as "inf".
    const double single = std::abs(price) <= std::numeric_limits<float>::max() ? double(float(price)) : price;
    // For 12.5, precision 3 gives "12.500" and precision 1 gives "12.5". Any other precision, 0
    // included, gives "12.50".
    switch (decimals) {
    case 3:
        return QString::asprintf("%.3f", single);
    case 1:
        return QString::asprintf("%.1f", single);
    default:
        return QString::asprintf("%.2f", single);
    }
}

// Whole lots, cut toward zero; never "-0".
QString JYChangeQuotaDataToTradeModel::nAmountChangeStringWithAmount(double amount)
{
    // 12345.6 becomes 12345, then 123.45, then "123". -50 becomes -0.5, then -0.0, and adding 0.0
    // gives 0, printed as "0".
    return QString::number(std::trunc(std::trunc(amount) / 100) + 0.0, 'f', 0);
}
