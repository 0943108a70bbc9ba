/*
 * Supplies a list table's shared cell rules. number pulls a finite numeric value from a record,
 * skipping the no-value mark. format, signedPercent and withUnit turn such values into text, with
 * "--" for an empty one. referenceText and referenceColor choose, per column id, the text and
 * colour of a reference cell. Columns they don't handle get an empty text or the neutral colour.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Public/QVTools.h"

#include <cmath>
#include <string_view>

namespace {
const QString NoValueText = QStringLiteral("--");

// Computed by the lists: change and change percentage.
constexpr int Change = 264648;
constexpr int ChangePercent = 199112;

// N of a format that is exactly "%.Nf" with one digit N; nothing for any other format.
std::optional<int> plainFixedDecimals(const char* printfFormat)
{
    const std::string_view format(printfFormat);
    // "%.2f" gives 2; "%.10f" (five characters) and "+%.2f" give nothing and go through asprintf.
    if (format.size() != 4 || !format.starts_with("%.") || format[3] != 'f' || format[2] < '0' || format[2] > '9')
        return std::nullopt;
    return format[2] - '0';
}

bool isTwoDecimalColumn(int column)
{
    switch (column) {
    case 7: case 8: case 9: case 10: case 48: case Change: case 1247689: case 1771976: case 1968584: case 2034120:
    case 4065737: case 4131273:
        return true;
    default:
        return false;
    }
}
}

QColor QVListCellRules::selfStockNameColor()
{
    return QColor(0, 150, 255);
}

std::optional<double> QVListCellRules::number(const QuoteRecord& row, quint32 id)
{
    const QuoteValue* value = row.get(id);
    // A missing value and a non-numeric value both count as no number.
    if (!value || !value->isNumber())
        return std::nullopt;
    const double x = value->toDouble();
    // Only the mark itself: amounts and market values may well lie above it.
    if (!std::isfinite(x) || x == QuoteDataTypeIds::NoValue)
        return std::nullopt;
    return x;
}

QString QVListCellRules::format(std::optional<double> value, const char* printfFormat)
{
    if (!value)
        return NoValueText;
    // "%.Nf", the common format: the same conversion without the printf parser, same digits.
    const std::optional<int> decimals = plainFixedDecimals(printfFormat);
    return decimals ? QString::number(*value, 'f', *decimals) : QString::asprintf(printfFormat, *value);
}

QString QVListCellRules::signedPercent(std::optional<double> value)
{
    // Example: 1.5 gives "+1.50", −1.5 gives "-1.50", 0 gives "0.00".
    return format(value, value && *value > 0 ? "+%.2f" : "%.2f");
}

QString QVListCellRules::twoDecimalsZeroBand(std::optional<double> value)
{
    // Keeps tiny negatives such as −0.004 from printing as "-0.00".
    if (value && *value > -0.005 && *value < 0.005)
        return QStringLiteral("0.00");
    return format(value, "%.2f");
}

QString QVListCellRules::withUnit(std::optional<double> value)
{
    return value ? QVTools::withUnit(*value) : NoValueText;
}

QString QVListCellRules::text(const QuoteRecord& row, quint32 id)
{
    const QuoteValue* value = row.get(id);
    const QString shown = value ? value->toText() : QString();
    return shown.isEmpty() ? NoValueText : shown;
}

QColor QVListCellRules::signColor(std::optional<double> value)
{
    // Rounded through float before the sign is judged; no value is judged as 0.
    return QVTools::getColorByJudgeNumberValue(value ? double(float(*value)) : 0.0);
}

QColor QVListCellRules::judgedColor(std::optional<double> value, std::optional<double> reference)
{
    // A zero value is neutral, whatever the reference.
    if (!value || !reference || *value == 0)
        return QVTools::neutralColor();
    return QVTools::getJudgedColorOfTargetValue(double(float(*reference)), double(float(*value)));
}

QString QVListCellRules::referenceText(const QuoteRecord& record, int column, qint64 row)
{
    namespace Ids = QuoteDataTypeIds;
    if (column == 1)
        return QString::number(row + 1);
    if (column == int(Ids::StockKey)) {
        const QString key = text(record, Ids::StockKey);
        return key == NoValueText ? key : QVTools::getCodeString(key);
    }
    if (column == int(Ids::StockName) || column == 84)
        return text(record, quint32(column));
    const std::optional<double> value = number(record, quint32(column));
    // Checked before the switch, so these columns always use two decimals.
    if (isTwoDecimalColumn(column))
        return format(value, "%.2f");
    switch (column) {
    case ChangePercent:
        return signedPercent(value);
    case int(Ids::Volume):
        // Lots of 100 shares.
        return value ? QVTools::withUnit(QString::asprintf("%f", *value / 100)) : NoValueText;
    case int(Ids::LastTradeVolume):
        // Rounded to a whole lot, e.g. 1234.56 shows "1235".
        return value ? QString::asprintf("%.0f", *value / 100) : NoValueText;
    case int(Ids::Amount):
    case 3541450:
        return withUnit(value);
    default:
        // Empty text for any column these rules do not cover.
        return QString();
    }
}

QColor QVListCellRules::referenceColor(const QuoteRecord& record, int column, bool isSelfStock)
{
    namespace Ids = QuoteDataTypeIds;
    switch (column) {
    case int(Ids::LatestPrice):
    case ChangePercent:
    case Change:
        // The latest price and both change columns all take the colour of the change's sign.
        return signColor(number(record, Change));
    case 48:
        return signColor(number(record, 48));
    case int(Ids::High):
    case int(Ids::Low):
    case int(Ids::ListBidPrice):
    case int(Ids::ListAskPrice):
        // Each price is coloured against the previous close.
        return judgedColor(number(record, quint32(column)), number(record, Ids::PreviousClose));
    case int(Ids::StockName):
        return isSelfStock ? selfStockNameColor() : QVTools::neutralColor();
    default:
        return QVTools::neutralColor();
    }
}
