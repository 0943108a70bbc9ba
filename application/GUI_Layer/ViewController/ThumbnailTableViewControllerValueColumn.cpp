// The value column of the small list: titles, computed values, texts and colours.
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"

#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;

// Computed as the day's total volume (13) minus the outer volume (14); shown as a volume, divided
// by the market's volume unit.
constexpr qint64 InnerVolume = 15;
// Computed as the future's latest price minus its reference index's latest price; shown signed
// with one decimal.
constexpr qint64 Basis = 133778;
// Computed by getZhenFuOfData. OtherAmplitude shares its two-decimal text but is never computed
// here, so a record must carry its value.
constexpr qint64 Amplitude = 1247689;
constexpr qint64 OtherAmplitude = 526792;

// Later pairs of an id replace earlier ones.
const QHash<qint64, QString>& titles()
{
    // Built once, on the first call. QHash::insert replaces an existing key, so a repeated id
    // keeps its last title: 4065737 ends as "买价" and 526792 as "振幅".
    static const QHash<qint64, QString> map = [] {
        const std::pair<qint64, const char*> pairs[] = {
            {5, "代码"},         {55, "名称"},        {199112, "涨幅%"},     {10, "现价"},       {592888, "主力净量"},
            {68285, "主力净量"}, {592890, "主力金额"}, {264648, "涨跌"},     {48, "涨速%"},      {3934664, "涨速%"},
            {13, "总量"},        {1968584, "换手%"},   {1247689, "振幅%"},   {1771976, "量比"},  {3250, "5日涨幅"},
            {3251, "10日涨幅"},  {3252, "20日涨幅"},   {49, "现量"},         {7, "开盘"},        {6, "昨收"},
            {8, "最高"},         {9, "最低"},          {2034120, "市盈(动)"}, {592920, "市净率"}, {19, "总金额"},
            {2427336, "均笔额"}, {18, "笔数"},         {1640904, "手/笔"},   {14, "外盘"},       {15, "内盘"},
            {3541450, "总市值"}, {3475914, "流通市值"}, {92, "总市值"},      {90, "流通市值"},   {38, "涨家数"},
            {39, "跌家数"},      {4065737, "买入价"},  {4131273, "卖出价"},  {133778, "期现差"}, {4065737, "买价"},
            {4131273, "卖价"},   {25, "买量"},         {31, "卖量"},         {49, "现量"},       {65, "持仓"},
            {71, "增仓"},        {66, "昨结"},         {72, "今结"},         {1149395, "市净率"}, {619, "净利润"},
            {1005, "每股净资产"}, {526792, "振幅%"},   {24, "买价"},         {30, "卖价"},       {95, "52周最高"},
            {96, "52周最低"},    {1002, "每股收益"},   {1566, "净利润"},     {2722266, "净值"},  {461256, "委比"},
            {2427336, "均笔额"}, {526792, "振幅"},     {2820564, "内盘"},
        };
        // Counts every pair, repeats included, so adding or removing a pair means changing this
        // number too.
        static_assert(std::size(pairs) == 63);
        QHash<qint64, QString> built;
        for (const auto& [id, title] : pairs)
            built.insert(id, QString::fromUtf8(title));
        return built;
    }();
    return map;
}

// A linear scan; the lists are short and built inline at each call.
bool isOneOf(qint64 id, std::initializer_list<qint64> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// PriceIds use the market's price decimals and never show a sign; VolumeIds are divided by the
// volume unit.
const std::initializer_list<qint64> PriceIds{6, 7, 8, 9, 10, 24, 30, 66, 72, 2722266, 4065737, 4131273};
const std::initializer_list<qint64> VolumeIds{13, 14, 15, 25, 31, 49, 2820564};

// None for a missing or non-number value, for NaN or infinity, and for the no-value sentinel.
// Every read of a raw value in this file goes through here or through QVListCellRules::number.
std::optional<double> countingNumber(const QuoteValue* value)
{
    if (!value || !value->isNumber())
        return std::nullopt;
    const double x = value->toDouble();
    return std::isfinite(x) && x != Ids::NoValue ? std::optional(x) : std::nullopt;
}

// Zero takes the `other` format, so it shows no plus sign; a negative value gets its minus from %f
// itself. Example: 1.234 with "+%.2f" gives "+1.23", and -0.5 gives "-0.50".
QString signedFormat(double value, const char* positive, const char* other)
{
    return QString::asprintf(value > 0 ? positive : other, value);
}
}

// Example: a list sorted by price (10) gets a change % column, while one sorted by total amount
// (19) shows 19 itself.
qint64 ThumbnailTableViewController::getSortID(qint64 sortID)
{
    return isOneOf(sortID, {55, 5, 10, 199112, 0}) ? qint64(Ids::ChangePercent) : sortID;
}

std::optional<QString> ThumbnailTableViewController::getSortItemName(qint64 id)
{
    const auto found = titles().constFind(id);
    return found == titles().constEnd() ? std::nullopt : std::optional(*found);
}

// These are the ids that getSortItemDataWithSortID computes instead of reading;
// preprocessOriginalData acts only on them.
bool ThumbnailTableViewController::dataItemNeedsCalculate(qint64 id)
{
    return isOneOf(id, {Ids::Change, Ids::ChangePercent, Basis, Amplitude, InnerVolume});
}

// Computed ids go to their helpers, so their results depend on other fields of the record. Any
// other id is read straight from the record and filtered by countingNumber.
std::optional<double> ThumbnailTableViewController::getSortItemDataWithSortID(qint64 id, const QuoteRecord& record) const
{
    switch (id) {
    case InnerVolume:
        return getNeiPanOfData(record);
    case Basis:
        return getQiXianChaOfData(record);
    case Ids::ChangePercent:
        return getZhangFuOfData(record);
    case Ids::Change:
        return getZhangDieOfData(record);
    case Amplitude:
        return getZhenFuOfData(record);
    default:
        return countingNumber(record.get(quint32(id)));
    }
}

// Adds only the ids that are absent, so a repeated call adds nothing twice; an id without inputs
// leaves the list as it is. The same list is returned so the call can be chained.
QList<int>& ThumbnailTableViewController::handleSpectialDataItem(qint64 id, QList<int>& dataItems)
{
    QList<int> needed;
    if (id == InnerVolume)
        needed = {13, 14};
    else if (id == Ids::ChangePercent || id == Ids::Change)
        needed = {66};
    else if (id == Amplitude)
        needed = {8, 9, 6};
    for (int item : needed) {
        if (!dataItems.contains(item))
            dataItems.append(item);
    }
    return dataItems;
}

// A record whose value can't be computed loses any stored value, so an old number never outlives
// its inputs.
void ThumbnailTableViewController::preprocessOriginalData(QList<QuoteRecord>& records, qint64 id) const
{
    if (!dataItemNeedsCalculate(id))
        return;
    for (QuoteRecord& record : records) {
        if (const std::optional<double> value = getSortItemDataWithSortID(id, record))
            record.set(quint32(id), QuoteValue(*value));
        else
            record.erase(quint32(id));
    }
}

// The high-low range as a percentage of the previous close; a zero in any input gives none.
// Example: high 11, low 9, previous close 10 gives (11 - 9) / 10 * 100 = 20.
std::optional<double> ThumbnailTableViewController::getZhenFuOfData(const QuoteRecord& record)
{
    const std::optional<double> high = QVListCellRules::number(record, Ids::High);
    const std::optional<double> low = QVListCellRules::number(record, Ids::Low);
    const std::optional<double> previous = QVListCellRules::number(record, Ids::PreviousClose);
    if (!high || !low || !previous || *high == 0 || *low == 0 || *previous == 0)
        return std::nullopt;
    return (*high - *low) / *previous * 100;
}

std::optional<double> ThumbnailTableViewController::getNeiPanOfData(const QuoteRecord& record)
{
    const std::optional<double> volume = QVListCellRules::number(record, Ids::Volume);
    const std::optional<double> outer = QVListCellRules::number(record, Ids::OuterVolume);
    if (!volume || !outer)
        return std::nullopt;
    // Day volumes pass 2^31 shares.
    return double(qint64(*volume) - qint64(*outer));
}

std::optional<double> ThumbnailTableViewController::getZongShiZhiOfData(const QuoteRecord& record)
{
    const std::optional<double> price = QVListCellRules::number(record, Ids::LatestPrice);
    const std::optional<double> shares = QVListCellRules::number(record, Ids::TotalShares);
    if (!price || !shares)
        return std::nullopt;
    return *price * *shares;
}

// The reference index follows the code: codes starting with "T" get none, "IH" uses 1B0016, "IC"
// uses 1B0905, and any other uses 399300. Example: a latest price of 4010 against an index at 4000
// gives 10, shown as "+10.0".
std::optional<double> ThumbnailTableViewController::getQiXianChaOfData(const QuoteRecord& record) const
{
    const std::optional<double> price = QVListCellRules::number(record, Ids::LatestPrice);
    const QString key = stockKeyOf(record);
    if (!price || *price == 0 || key.isEmpty())
        return std::nullopt;
    const QString code = QVTools::getCodeString(key);
    if (codeHeaderIsEqualTo(u"T"_s, code, 1))
        return std::nullopt;
    QString index = u"399300"_s;
    if (codeHeaderIsEqualTo(u"IH"_s, code, 2))
        index = u"1B0016"_s;
    else if (codeHeaderIsEqualTo(u"IC"_s, code, 2))
        index = u"1B0905"_s;
    const std::optional<double> indexPrice = getXianJiaOfIndexForQiXianCha(index);
    if (!indexPrice || *indexPrice == 0)
        return std::nullopt;
    return *price - *indexPrice;
}

bool ThumbnailTableViewController::codeHeaderIsEqualTo(const QString& prefix, const QString& code, int bits)
{
    // Null strings, a negative length or a code shorter than `bits` give false. With a length of
    // 0, only an empty, non-null prefix matches.
    if (prefix.isNull() || code.isNull() || bits < 0 || code.size() < bits)
        return false;
    return code.left(bits) == prefix;
}

bool ThumbnailTableViewController::isGuZhiQiHuoData(const QString& market)
{
    return QVTools::getStockTypeWithMarket(market) == QVTools::IndexFuture;
}

std::optional<double> ThumbnailTableViewController::getXianJiaOfIndexForQiXianCha(const QString& indexCode) const
{
    // None until a record for that index has been stored in m_indexesForQiXianCha.
    if (indexCode.isEmpty() || !m_indexesForQiXianCha.contains(indexCode))
        return std::nullopt;
    return QVListCellRules::number(m_indexesForQiXianCha.value(indexCode), Ids::LatestPrice);
}

// Text that doesn't parse, is not finite or equals the sentinel shows "--". Otherwise the
// magnitude is scaled to 万亿, 亿 or 万 with two decimals and the sign is put back. Example: "-123456"
// gives "-12.35万".
QString ThumbnailTableViewController::withUnitFloat(const QString& text)
{
    bool isNumber = false;
    double x = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(x) || x == Ids::NoValue)
        return u"--"_s;
    const QString sign = x < 0 ? u"-"_s : QString();
    x = std::abs(x);
    QString number;
    if (x >= 1e12)
        number = QString::asprintf("%.2f万亿", x / 1e12);
    else if (x >= 1e8)
        number = QString::asprintf("%.2f亿", x / 1e8);
    else if (x >= 10000)
        number = QString::asprintf("%.2f万", x / 10000);
    else
        number = QString::asprintf("%.2f", x);
    return sign + number;
}

QString ThumbnailTableViewController::formatSortItem(const QuoteValue* value, qint64 id, int pricePrecision, double volumnUnit)
{
    // The checks run in order. A missing value, a negative precision or the sentinel gives "--", a
    // non-number gives an empty text, and id 1 always gives "--".
    if (!value || pricePrecision < 0 || (value->isNumber() && value->toDouble() == Ids::NoValue))
        return u"--"_s;
    const std::optional<double> number = countingNumber(value);
    // A text where a number belongs (the empty text a merge leaves) shows nothing.
    if (!number)
        return QString();
    const double v = *number;
    if (id == 1)
        return u"--"_s;
    if (id == Amplitude || id == OtherAmplitude)
        return QString::asprintf("%.2f", v);
    if (isOneOf(id, PriceIds))
        return QVTools::number(v, pricePrecision, QVTools::Unsigned, false);
    if (id == Ids::Change)
        return QVTools::number(v, pricePrecision, 2, false);
    // Example: 123456 with a volume unit of 100 is printed as "1235" before QVTools::withUnit. A
    // unit of zero or below leaves the value undivided.
    if (isOneOf(id, VolumeIds))
        return QVTools::withUnit(QString::asprintf("%.0f", volumnUnit > 0 ? v / volumnUnit : v));
    switch (id) {
    case Ids::Amount:
        return QVTools::withUnit(QString::asprintf("%.2f", v));
    case 65:
        return QVTools::withUnit(QString::asprintf("%.1f", v));
    case 71: {
        const QString united = QVTools::withUnit(QString::asprintf("%.0f", v));
        return v > 0 ? u"+"_s + united : united;
    }
    case Basis:
        return signedFormat(v, "+%.1f", "%.1f");
    case Ids::ChangePercent:
        return signedFormat(v, "+%.2f", "%.2f");
    case 1771976:
        return QString::asprintf("%.2f", v);
    default:
        // %.17g keeps every digit of the value, so withUnitFloat parses back the same number.
        return withUnitFloat(QString::asprintf("%.17g", v));
    }
}

QColor ThumbnailTableViewController::getSortItemColor(qint64 id, const QuoteValue* value, std::optional<double> reference)
{
    // A missing or non-number value is coloured as 0.
    const double v = value && value->isNumber() ? value->toDouble() : 0;
    if (isOneOf(id, {7, 8, 9, 10, 24, 30, 72, 2722266, 4065737, 4131273}))
        return QVTools::getJudgedColorOfTargetValue(reference.value_or(Ids::NoValue), v);
    if (isOneOf(id, {14, 25}))
        return QVTools::riseColor();
    if (isOneOf(id, {15, 31, 2820564}))
        return QVTools::fallColor();
    // These ids are coloured by their own sign.
    if (isOneOf(id, {48, 3250, 3251, 3252, 68285, 133778, 199112, 264648, 461256, 592890, 3934664}))
        return QVTools::getColorByJudgeNumberValue(v);
    return QVTools::neutralColor();
}
