#pragma once

#include <QtContainerFwd>

#include <optional>

class Clock;
class QColor;
class QDateTime;
class QString;
class QTableView;
class QuoteRecord;

// The application's shared tools: class operations only, no state. Markets, stock keys, the
// fixed data-type lists of requests, the texts of numbers, the rise and fall colours and the
// collation of table sorting. Safe to call from any thread, but getTableDataTypes only on
// the thread of its table.
//
// Number texts show "--" for no value: a missing number, the quote's no-value mark
// (4294967295), and infinities or NaN.
class QVTools
{
public:
    // How a value is placed in a "key=value&..." request.
    enum class RequestValue { Whole, ListElement };

    // Market families of getStockTypeWithMarket.
    enum StockType {
        AShare = 0,
        Index = 1,
        SectorIndex = 2,
        HongKongIndex = 3,
        HongKongStock = 4,
        IndexFuture = 5,
        OverseasIndex = 6,
        USStock = 7,
        Fund = 8,
    };

    // The base of a fresh block of 64 request instance ids (see InstanceIdAllocator): never a
    // fixed id nor one still registered with a data service. -1 only when every block is taken.
    static long longFromTimeStamp();

    // Whether the text may stand as a value in a quote request: not empty, and without '&', '=',
    // whitespace or control characters; as an element of a ","-joined list also without ','.
    // Request builders send nothing when a value is refused.
    static bool isSafeRequestValue(const QString& text, RequestValue kind = RequestValue::Whole);

    // Markets, by four-letter market code.
    static bool isHuShenMarket(const QString& market);
    static bool isHongKongMarket(const QString& market);
    static bool isMeiGuMarket(const QString& market);
    // The markets the application shows.
    static bool isValidateMarket(const QString& market);
    // The markets the keyboard spirit accepts: those shown plus the US stock markets.
    static bool isValidateForKeyBoardSpirit(const QString& market);
    static bool isJiJinMarket(const QString& market);
    // A StockType; AShare for a code of no family.
    static int getStockTypeWithMarket(const QString& market);
    static int getPrecisionTypeWithMarket(const QString& market);
    // The price step of a count of price decimals: 0.1, 0.01 or 0.001; 0.01 for any other count.
    static double getMinDealValue(int precision);
    static double getVolumeUintWithMarket(const QString& market);

    // Trading hours of the market's family, on a local time written as the number HHmm
    // (bounds included).
    static bool isOpenTime(int hhmm, const QString& market);
    static bool isHuShenMarketOpenTime(int hhmm);
    static bool isHongKongMarketOpenTime(int hhmm);
    static bool isAmericanMarketOpenTime(int hhmm);

    // Stock keys (field 5: market code then stock code, e.g. "USHA600000"); only the part before
    // the first NUL counts.
    static QString getMarketString(const QString& stockKey);
    static QString getCodeString(const QString& stockKey);
    // {"StockCode", "Market"} of a key of 5 characters or more; nothing for a shorter one.
    static std::optional<QVariantMap> getStkMktDict(const QString& stockKey);
    // The {"StockCode", "Market"} maps of the records in order, up to the first record whose
    // field 5 is missing or empty.
    static QList<QVariantMap> getCodesAndMarketArray(const QList<QuoteRecord>& records);
    // The stock codes of the records that have a field 5.
    static QStringList getCodesArray(const QList<QuoteRecord>& records);

    // Data-type lists of requests (comma-joined ids). The request kinds: 1 intraday, 2 deal
    // details, 4 price volume, 7 and 8 minute candles, 14 capital flow; 3, 5, 6 and 9 to 13
    // day-based candles. The empty text for any other kind.
    static QString createDataTypeWithRequestType(int requestType, const QString& market);
    static QString dataTypeForRealLine(const QString& market);
    static QString dataTypeForDealDetail(const QString& market);
    static QString dataTypeForPriceVolume(const QString& market);
    static QString dataTypeForQuarterKLine(const QString& market);
    static QString dataTypeForFeedData(const QString& market);
    // Without the turnover rate for USHI, USZI and UHKM.
    static QString dataTypeForDayKLine(const QString& market);
    // The request kind of a K-line cycle (5 day ... 19); cycle - 5 outside 5 to 19.
    static int createRequestTypeWithKLineCycleType(int cycle);

    // The column identifiers of a table, in the order the columns are shown, without the
    // row-number column "1". Identifiers are read from the horizontal header under
    // TableColumnIdentifier::Role. Empty for no table.
    static QStringList getTableDataTypes(const QTableView* table);
    // The ids other than "1" and "" joined by ","; nothing for an empty list.
    static std::optional<QString> dataTypesToString(const QStringList& dataTypes);
    // The nonzero integer values of the ids other than "1" and ""; nothing for an empty list.
    static std::optional<QList<int>> dataTypesToNumberArray(const QStringList& dataTypes);

    // Number texts.
    // The text itself, or "--" when it is missing (empty) or its number is the no-value mark.
    static QString loadStringForCell(const QString& text);
    // With the units 万 (1e4), 亿 (1e8) and 万亿 (1e12) and two decimals; below 10000 a whole
    // number. "--" for a text that is not a number.
    static QString withUnit(const QString& text);
    // The same for a number, without the round trip through a text; "--" for no value.
    static QString withUnit(double number);
    // "%.1f", "%.2f" or "%.3f" of the number for formats 1, 2 and 3; empty for any other format.
    static QString stringNumber(std::optional<double> number, int format);
    // The printf format that shows the number: "%.3f" below 0.01 in magnitude, else "%.2f".
    static QString precisionToFit(std::optional<double> number);
    // How number() shows the sign: Unsigned drops the minus, PlusAndUnsigned adds "+" to
    // positives and drops the minus, PlusAndMinus adds "+" to positives. Other values change
    // nothing.
    enum NumberSignMode { Unsigned = 0, PlusAndUnsigned = 1, PlusAndMinus = 3 };
    // The number with exactly `precision` decimals, its sign as the mode says, then through
    // withUnit when `united` (which keeps a minus and drops a plus).
    static QString number(std::optional<double> value, int precision, int signMode, bool united);

    // Colours.
    // The no-value mark, infinities and NaN; larger numbers (an index's daily amount) are real.
    static bool isAbnormalNumber(double value);
    // Also 0.
    static bool isAbnormalNumberEx(double value);
    static QColor riseColor();
    static QColor fallColor();
    static QColor neutralColor();
    // Rise above 0, fall below 0, neutral at 0 or for an abnormal value.
    static QColor getColorByJudgeNumberValue(double value);
    // Rise when the judged value is above the target, fall when below; neutral when equal or
    // when either is abnormal.
    static QColor getJudgedColorOfTargetValue(double target, double judged);

    // Sorting of texts: -1, 0 or 1. Texts starting with a Chinese character sort after others;
    // two Chinese first characters compare under the Chinese collation, ignoring case.
    static int compareString(const QString& a, const QString& b);
    // The first character is a unified ideograph from U+4E00 to U+9FA5.
    static bool firstCharIsChineseChar(const QString& text);
    // Compares the first characters only; 0 when either text is empty.
    static int comparisonResultOf(const QString& a, const QString& b);

    // The low 16 bits in upper-case hexadecimal without leading zeros ("0" for 0).
    static QString toHex(long long number);

    // The instant moved by New York's offset from GMT minus Shanghai's, both taken at the
    // clock's present moment (the machine's clock when none is given).
    static QDateTime USDateWithCNDate(double secondsSince1970, const Clock* clock = nullptr);
};
