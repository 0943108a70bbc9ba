/*
 * Market rules and display helpers for quotes, kept as stateless static functions. Fixed code
 * tables sort each market into a family. The family picks its price decimals, volume unit and
 * trading hours, and markets not listed fall back to the A-share family. Other helpers split stock
 * keys into code and market, build the comma-separated data-type ids for each request type, format
 * numbers with signs, decimals and Chinese units, choose rise and fall colours, and compare texts
 * with Chinese characters ordered after the others by pinyin. The only shared state is one
 * collator per thread; the server clock helpers read the given or shared Clock.
 */
#include "Public/QVTools.h"

#include "Deep_Layer/InstanceIdAllocator.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Platform/Clock.h"
#include "Platform/TableColumnIdentifier.h"

#include <QCollator>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;
namespace Ids = QuoteDataTypeIds;

namespace {
// Shown wherever a value is missing or abnormal.
constexpr QLatin1StringView NoValueText = "--"_L1;
constexpr QLatin1StringView StockCodeKey = "StockCode"_L1;
constexpr QLatin1StringView MarketKey = "Market"_L1;

template <std::size_t N>
using Codes = std::array<QLatin1StringView, N>;

constexpr Codes<16> HuShenMarkets{"USHA"_L1, "USHI"_L1, "USHD"_L1, "USHB"_L1, "USHP"_L1, "USHJ"_L1,
                                  "UTII"_L1, "USHT"_L1, "USZA"_L1, "USZI"_L1, "USZD"_L1, "USZB"_L1,
                                  "USZP"_L1, "USZJ"_L1, "URFI"_L1, "USZH"_L1};
constexpr Codes<3> HongKongMarkets{"UHKM"_L1, "UHKI"_L1, "UHKG"_L1};
constexpr Codes<5> AmericanMarkets{"UNQS"_L1, "UFII"_L1, "UNQQ"_L1, "UNYN"_L1, "UNYA"_L1};
// Shown besides the Shanghai and Shenzhen markets.
constexpr Codes<5> OtherShownMarkets{"UFII"_L1, "UHKI"_L1, "UHKM"_L1, "UIFF"_L1, "UHKG"_L1};
// Accepted by the keyboard spirit besides the markets shown.
constexpr Codes<4> USStockMarkets{"UNQS"_L1, "UNQQ"_L1, "UNYN"_L1, "UNYA"_L1};
constexpr Codes<2> FundMarkets{"USHJ"_L1, "USZJ"_L1};
// Their day-based candles come without the turnover rate.
constexpr Codes<3> NoTurnoverRateMarkets{"USHI"_L1, "USZI"_L1, "UHKM"_L1};

// The match is exact and case-sensitive, so "usha" is in no list.
template <std::size_t N>
bool isIn(const QString& market, const Codes<N>& codes)
{
    return std::any_of(codes.begin(), codes.end(), [&market](QLatin1StringView code) { return market == code; });
}

// The lookup is linear and the first match wins. Any market not listed, such as "USHD", counts as
// AShare.
constexpr std::pair<QLatin1StringView, int> FamilyOfMarket[] = {
    {"USHA"_L1, QVTools::AShare},        {"USZA"_L1, QVTools::AShare},         {"USHT"_L1, QVTools::AShare},
    {"USHI"_L1, QVTools::Index},         {"USZI"_L1, QVTools::Index},          {"URFI"_L1, QVTools::SectorIndex},
    {"UHKI"_L1, QVTools::HongKongIndex}, {"UHKM"_L1, QVTools::HongKongStock},  {"UHKG"_L1, QVTools::HongKongStock},
    {"UIFF"_L1, QVTools::IndexFuture},   {"UFII"_L1, QVTools::OverseasIndex},  {"UNYN"_L1, QVTools::USStock},
    {"UNQS"_L1, QVTools::USStock},       {"UNYA"_L1, QVTools::USStock},        {"UNQQ"_L1, QVTools::USStock},
    {"USHJ"_L1, QVTools::Fund},          {"USZJ"_L1, QVTools::Fund},
};

enum class Hours { HuShen, HongKong, America };

struct FamilyTraits
{
    int priceDecimals;
    double volumeUnit;
    Hours hours;
};

// Indexed by QVTools::StockType.
constexpr FamilyTraits Families[] = {
    {2, 100, Hours::HuShen},   {2, 100, Hours::HuShen}, {2, 100, Hours::HuShen},
    {2, 1, Hours::HongKong},   {3, 1, Hours::HongKong}, {1, 1, Hours::HuShen},
    {3, 1, Hours::America},    {3, 1, Hours::America},  {3, 100, Hours::HuShen},
};

// The result is only as right as the family order in Families.
const FamilyTraits& traitsOf(const QString& market)
{
    return Families[QVTools::getStockTypeWithMarket(market)];
}

struct Session
{
    int open;
    int close;
};

// Both ends count as open, on times written as hours*100 + minutes: 1130 is open and 1131 is not.
bool within(int hhmm, std::initializer_list<Session> sessions)
{
    return std::any_of(sessions.begin(), sessions.end(),
                       [hhmm](const Session& s) { return hhmm >= s.open && hhmm <= s.close; });
}

// For example, {1, 2, 3} gives "1,2,3".
QString joined(std::initializer_list<std::uint32_t> ids)
{
    QStringList parts;
    for (std::uint32_t id : ids)
        parts.append(QString::number(id));
    return parts.join(u',');
}

// The number a whole text spells (blanks around it allowed); nothing for any other text.
std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    // For example, " 12.5 " gives 12.5 and "12abc" gives nothing. Infinity and NaN are refused as
    // well.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Neither the no-value mark nor infinite nor NaN.
bool hasValue(double value)
{
    return std::isfinite(value) && value != Ids::NoValue;
}

// printf's "%.Nf": rounds exact halves to even, as the C library does.
QString fixed(double value, int decimals)
{
    // Most numbers fit the buffer; the largest need a second pass.
    char buffer[64];
    // snprintf returns the full length it needs even when it cuts the text, so the size check
    // detects a cut.
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (length < int(sizeof buffer))
        return QString::fromLatin1(buffer, length);
    // For example, 1e70 at 2 decimals needs 74 characters. QByteArray keeps room for a terminator,
    // so length + 1 fits.
    QByteArray text(length, Qt::Uninitialized);
    std::snprintf(text.data(), length + 1, "%.*f", decimals, value);
    return QString::fromLatin1(text);
}

// The part of a stock key before its first NUL.
QString keyPart(const QString& stockKey)
{
    // For example, "USHA600000" followed by NUL padding keeps "USHA600000".
    const qsizetype nul = stockKey.indexOf(QChar(u'\0'));
    return nul < 0 ? stockKey : stockKey.left(nul);
}

QVariantMap stockKeyMap(const QString& code, const QString& market)
{
    return {{StockCodeKey, code}, {MarketKey, market}};
}

int signOf(int comparison)
{
    // The comparison is reduced to -1, 0 or 1.
    return (comparison > 0) - (comparison < 0);
}

// Chinese order (pinyin), ignoring case. One per thread: a collator initialises itself lazily.
const QCollator& chineseCollator()
{
    thread_local const QCollator collator = [] {
        QCollator made(QLocale(QLocale::Chinese, QLocale::China));
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

bool isChineseChar(QChar c)
{
    // The range covers the CJK Unified Ideographs block from U+4E00 to U+9FA5.
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

int compareFirstChars(QChar a, QChar b)
{
    const bool chineseA = isChineseChar(a);
    const bool chineseB = isChineseChar(b);
    // A Chinese character always sorts after a non-Chinese one, so '中' against 'A' gives 1.
    if (chineseA != chineseB)
        return chineseA ? 1 : -1;
    if (chineseA)
        return signOf(chineseCollator().compare(QStringView(&a, 1), QStringView(&b, 1)));
    // Other characters compare by code unit, which is case-sensitive: 'B' against 'a' is 66 - 97,
    // giving -1.
    return signOf(int(a.unicode()) - int(b.unicode()));
}
}

long QVTools::longFromTimeStamp()
{
    // The value is the allocator's next block, not a time.
    return InstanceIdAllocator::sharedInstance().nextBlock();
}

bool QVTools::isSafeRequestValue(const QString& text, RequestValue kind)
{
    // Commas are refused only when the value is to become an element of a comma-separated list.
    const auto refused = [kind](QChar c) {
        return c == u'&' || c == u'=' || c.isSpace() || c.category() == QChar::Other_Control
            || (kind == RequestValue::ListElement && c == u',');
    };
    // An empty text is refused, and so is "US HA".
    return !text.isEmpty() && std::none_of(text.begin(), text.end(), refused);
}

bool QVTools::isHuShenMarket(const QString& market)
{
    return isIn(market, HuShenMarkets);
}

bool QVTools::isHongKongMarket(const QString& market)
{
    return isIn(market, HongKongMarkets);
}

bool QVTools::isMeiGuMarket(const QString& market)
{
    return isIn(market, AmericanMarkets);
}

bool QVTools::isValidateMarket(const QString& market)
{
    // The US stock markets other than UFII are not shown.
    return isHuShenMarket(market) || isIn(market, OtherShownMarkets);
}

bool QVTools::isValidateForKeyBoardSpirit(const QString& market)
{
    return isValidateMarket(market) || isIn(market, USStockMarkets);
}

bool QVTools::isJiJinMarket(const QString& market)
{
    return isIn(market, FundMarkets);
}

int QVTools::getStockTypeWithMarket(const QString& market)
{
    for (const auto& [code, family] : FamilyOfMarket) {
        if (market == code)
            return family;
    }
    return AShare;
}

int QVTools::getPrecisionTypeWithMarket(const QString& market)
{
    return traitsOf(market).priceDecimals;
}

double QVTools::getMinDealValue(int precision)
{
    // Precision 2, and any unlisted value, gives 0.01.
    switch (precision) {
    case 1:
        return 0.1;
    case 3:
        return 0.001;
    default:
        return 0.01;
    }
}

double QVTools::getVolumeUintWithMarket(const QString& market)
{
    return traitsOf(market).volumeUnit;
}

bool QVTools::isOpenTime(int hhmm, const QString& market)
{
    // The opening hours follow the family, so an unlisted market gets the Shanghai and Shenzhen
    // hours.
    switch (traitsOf(market).hours) {
    case Hours::America:
        return isAmericanMarketOpenTime(hhmm);
    case Hours::HongKong:
        return isHongKongMarketOpenTime(hhmm);
    case Hours::HuShen:
        break;
    }
    return isHuShenMarketOpenTime(hhmm);
}

bool QVTools::isHuShenMarketOpenTime(int hhmm)
{
    // 1200 lies in the midday break, so it is closed.
    return within(hhmm, {{930, 1130}, {1300, 1500}});
}

bool QVTools::isHongKongMarketOpenTime(int hhmm)
{
    return within(hhmm, {{930, 1200}, {1300, 1600}});
}

bool QVTools::isAmericanMarketOpenTime(int hhmm)
{
    return within(hhmm, {{930, 1600}});
}

QString QVTools::getMarketString(const QString& stockKey)
{
    const QString part = keyPart(stockKey);
    // "USHA600000" gives "USHA". A part shorter than 5, such as "USHA", comes back whole.
    return part.size() >= 5 ? part.left(4) : part;
}

QString QVTools::getCodeString(const QString& stockKey)
{
    const QString part = keyPart(stockKey);
    // "USHA600000" gives "600000" and "USHA" gives "". A part shorter than 4, such as "USH", comes
    // back whole.
    return part.size() >= 4 ? part.mid(4) : part;
}

std::optional<QVariantMap> QVTools::getStkMktDict(const QString& stockKey)
{
    const QString part = keyPart(stockKey);
    // Requiring 5 characters guarantees a non-empty code after the 4-letter market.
    if (part.size() < 5)
        return std::nullopt;
    return stockKeyMap(getCodeString(part), getMarketString(part));
}

QList<QVariantMap> QVTools::getCodesAndMarketArray(const QList<QuoteRecord>& records)
{
    QList<QVariantMap> keys;
    for (const QuoteRecord& record : records) {
        const QuoteValue* value = record.get(Ids::StockKey);
        const QString key = value ? value->toText() : QString();
        // The list ends at the first record without a key text. Records after it are not read.
        if (key.isEmpty())
            break;
        keys.append(stockKeyMap(getCodeString(key), getMarketString(key)));
    }
    return keys;
}

QStringList QVTools::getCodesArray(const QList<QuoteRecord>& records)
{
    QStringList codes;
    for (const QuoteRecord& record : records) {
        // Records without a key are skipped here and the walk goes on.
        if (const QuoteValue* value = record.get(Ids::StockKey))
            codes.append(getCodeString(value->toText()));
    }
    return codes;
}

QString QVTools::createDataTypeWithRequestType(int requestType, const QString& market)
{
    // Types 7 and 8 take the quarter-candle ids. Types 3, 5, 6 and 9 to 13 take the day-candle
    // ids. Any other type gets an empty string.
    switch (requestType) {
    case 1:
        return dataTypeForRealLine(market);
    case 2:
        return dataTypeForDealDetail(market);
    case 4:
        return dataTypeForPriceVolume(market);
    case 7:
    case 8:
        return dataTypeForQuarterKLine(market);
    case 14:
        return dataTypeForFeedData(market);
    case 3:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        return dataTypeForDayKLine(market);
    default:
        return QString();
    }
}

QString QVTools::dataTypeForRealLine(const QString&)
{
    return joined({Ids::Time, Ids::LatestPrice, Ids::Volume, Ids::Amount, Ids::IndexLeadLine});
}

QString QVTools::dataTypeForDealDetail(const QString&)
{
    return joined({Ids::Time, Ids::LatestPrice, Ids::TickDirection, Ids::Volume, Ids::TradeCount, Ids::LastTradeVolume});
}

QString QVTools::dataTypeForPriceVolume(const QString&)
{
    return joined({Ids::Volume, Ids::TradeCount, Ids::OuterVolume, Ids::Unlabelled61});
}

QString QVTools::dataTypeForQuarterKLine(const QString&)
{
    return joined({Ids::Open, Ids::High, Ids::Low, Ids::Close, Ids::Volume, Ids::Amount, Ids::BarTurnoverRate});
}

QString QVTools::dataTypeForFeedData(const QString&)
{
    return joined({Ids::StockKey, Ids::CapitalFlow223, Ids::CapitalFlow224, Ids::CapitalFlow225, Ids::CapitalFlow226,
                   Ids::CapitalFlow237, Ids::CapitalFlow238, Ids::CapitalFlow259, Ids::CapitalFlow260});
}

QString QVTools::dataTypeForDayKLine(const QString& market)
{
    // Index and Hong Kong main-board day candles leave out the bar turnover rate.
    if (isIn(market, NoTurnoverRateMarkets))
        return joined({Ids::Open, Ids::High, Ids::Low, Ids::Close, Ids::Volume, Ids::Amount});
    return dataTypeForQuarterKLine(market);
}

int QVTools::createRequestTypeWithKLineCycleType(int cycle)
{
    // Worked values: 5 gives 3, 6 to 10 give 0, 12 gives 6, 20 gives 15, and 4 gives -1.
    if (cycle == 5)
        return 3;
    if (cycle >= 6 && cycle <= 10)
        return 0;
    if (cycle >= 11 && cycle <= 19)
        return cycle - 6;
    return cycle - 5;
}

std::optional<QString> QVTools::dataTypesToString(const QStringList& dataTypes)
{
    if (dataTypes.isEmpty())
        return std::nullopt;
    QStringList kept;
    for (const QString& id : dataTypes) {
        // An empty list gives nothing. A list holding only the row-number column gives an empty
        // string.
        if (!id.isEmpty() && id != TableColumnIdentifier::RowNumber)
            kept.append(id);
    }
    return kept.join(u',');
}

std::optional<QList<int>> QVTools::dataTypesToNumberArray(const QStringList& dataTypes)
{
    if (dataTypes.isEmpty())
        return std::nullopt;
    QList<int> numbers;
    for (const QString& id : dataTypes) {
        // Ids that are not numbers parse as 0 and are dropped, along with the row-number column.
        const int number = id == TableColumnIdentifier::RowNumber ? 0 : id.toInt();
        if (number != 0)
            numbers.append(number);
    }
    return numbers;
}

QString QVTools::loadStringForCell(const QString& text)
{
    // A text that is not a number is shown as it stands. Only the no-value number turns into "--".
    if (text.isEmpty() || numberOf(text) == Ids::NoValue)
        return NoValueText;
    return text;
}

QString QVTools::withUnit(const QString& text)
{
    const std::optional<double> number = numberOf(text);
    return number ? withUnit(*number) : NoValueText;
}

QString QVTools::withUnit(double number)
{
    if (!hasValue(number))
        return NoValueText;
    // For example, -123456789 becomes "-1.23亿" and 12345.678 becomes "1.23万". Anything below 1e4,
    // such as 9999.6, is rounded whole to "10000".
    const QString sign = number < 0 ? u"-"_s : QString();
    const double x = std::abs(number);
    static constexpr std::pair<double, const char16_t*> Units[] = {{1e12, u"万亿"}, {1e8, u"亿"}, {1e4, u"万"}};
    for (const auto& [size, name] : Units) {
        if (x >= size)
            return sign + fixed(x / size, 2) + QString::fromUtf16(name);
    }
    return sign + fixed(x, 0);
}

QString QVTools::stringNumber(std::optional<double> number, int format)
{
    if (!number || !hasValue(*number))
        return NoValueText;
    // Only 1 to 3 decimals are allowed. Any other format gives an empty string, not "--".
    if (format < 1 || format > 3)
        return QString();
    return fixed(*number, format);
}

QString QVTools::precisionToFit(std::optional<double> number)
{
    if (!number || !hasValue(*number))
        return NoValueText;
    // The result is a printf format for the caller, not a formatted number.
    return std::abs(*number) < 0.01 ? u"%.3f"_s : u"%.2f"_s;
}

QString QVTools::number(std::optional<double> value, int precision, int signMode, bool united)
{
    if (!value || !hasValue(*value))
        return NoValueText;
    // A negative precision is treated as 0 decimals.
    QString text = fixed(*value, std::max(precision, 0));
    const bool plus = (signMode == PlusAndUnsigned || signMode == PlusAndMinus) && *value > 0;
    const bool dropMinus = (signMode == Unsigned || signMode == PlusAndUnsigned) && *value < 0;
    // For example, -1.5 at precision 2 in Unsigned mode gives "-1.50", and dropping the first
    // character leaves "1.50".
    if (plus)
        text.prepend(u'+');
    if (dropMinus)
        text.remove(0, 1);
    return united ? withUnit(text) : text;
}

bool QVTools::isAbnormalNumber(double value)
{
    return value == Ids::NoValue || !std::isfinite(value);
}

bool QVTools::isAbnormalNumberEx(double value)
{
    return isAbnormalNumber(value) || value == 0;
}

QColor QVTools::riseColor()
{
    return QColor(233, 51, 51);
}

QColor QVTools::fallColor()
{
    return QColor(68, 169, 80);
}

QColor QVTools::neutralColor()
{
    return QColor(30, 50, 65);
}

QColor QVTools::getColorByJudgeNumberValue(double value)
{
    return getJudgedColorOfTargetValue(0, value);
}

QColor QVTools::getJudgedColorOfTargetValue(double target, double judged)
{
    // An abnormal value on either side gives the neutral colour, as does equality.
    if (isAbnormalNumber(target) || isAbnormalNumber(judged))
        return neutralColor();
    if (judged > target)
        return riseColor();
    if (judged < target)
        return fallColor();
    return neutralColor();
}

int QVTools::compareString(const QString& a, const QString& b)
{
    QStringView x(a);
    QStringView y(b);
    // The shared prefix is walked first, and the first differing character decides. If one text
    // ends inside the prefix, the shorter one comes first: "ab" against "abc" gives -1. An empty
    // text on either side gives 0.
    while (!x.isEmpty() && !y.isEmpty()) {
        if (x.front() != y.front())
            return compareFirstChars(x.front(), y.front());
        if (x.size() == 1 || y.size() == 1)
            return x.size() == y.size() ? 0 : (x.size() == 1 ? -1 : 1);
        x = x.mid(1);
        y = y.mid(1);
    }
    return 0;
}

bool QVTools::firstCharIsChineseChar(const QString& text)
{
    return !text.isEmpty() && isChineseChar(text.front());
}

int QVTools::comparisonResultOf(const QString& a, const QString& b)
{
    // Only the first characters are compared, and an empty text gives 0.
    if (a.isEmpty() || b.isEmpty())
        return 0;
    return compareFirstChars(a.front(), b.front());
}

QString QVTools::toHex(long long number)
{
    // Only the low 16 bits are shown, in upper case without leading zeros: 0x12345 gives "2345"
    // and -1 gives "FFFF".
    unsigned value = static_cast<unsigned long long>(number) & 0xFFFFu;
    if (value == 0)
        return u"0"_s;
    QString digits;
    for (; value != 0; value >>= 4)
        digits.prepend(QLatin1Char("0123456789ABCDEF"[value & 0xFu]));
    return digits;
}

QDateTime QVTools::USDateWithCNDate(double secondsSince1970, const Clock* clock)
{
    if (!std::isfinite(secondsSince1970))
        return QDateTime();
    const QDateTime now = (clock ? *clock : Clock::sharedInstance()).now();
    // Both offsets are taken at the clock's now, not at the given time. In January, for example,
    // +28800 and -18000 shift the time by -46800 s, which is 13 hours earlier.
    const int shanghai = QTimeZone("Asia/Shanghai").offsetFromUtc(now);
    const int newYork = QTimeZone("America/New_York").offsetFromUtc(now);
    const qint64 msecs = std::llround(secondsSince1970 * 1000.0) + qint64(newYork - shanghai) * 1000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}
