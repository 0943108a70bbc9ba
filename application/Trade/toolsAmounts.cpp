#include "Trade/tools.h"

#include "Public/LeadingNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QString RepoName = QStringLiteral("回购");

QString textOf(const QVariantMap& order, const char* key)
{
    return order.value(QLatin1String(key)).toString();
}

// The integer a text starts with ("1.9" reads 1), held to the range of int.
int intLeading(const QString& text)
{
    return int(std::clamp<qint64>(leadingInteger(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double numberOf(const QVariantMap& order, const char* key)
{
    return leadingNumber(textOf(order, key));
}

int integerOf(const QVariantMap& order, const char* key)
{
    return intLeading(textOf(order, key));
}

bool isRepo(const QVariantMap& order)
{
    return textOf(order, "s_typename").contains(RepoName);
}

bool countsInZhang(const QVariantMap& order, const configmanager* config)
{
    return tools::isShowZhang(textOf(order, "stockcode"), int(tools::getStringHex(textOf(order, "st_type"))), config);
}

// The price per unit, with the accrued interest of codes counted in 张.
double priceOf(const QVariantMap& order, bool zhang)
{
    const double price = numberOf(order, "price");
    return zhang ? price + numberOf(order, "gzlx") : price;
}

double readBackAtThreeDecimals(double value)
{
    return QString::asprintf("%.3f", value).toDouble();
}

// Truncated a and b at the decimals, combined; 0.0 when out of range.
template <typename Combine>
double atFixedDecimals(double a, double b, int decimals, Combine combine)
{
    if (decimals < 0)
        return 0.0;
    const double factor = std::trunc(std::pow(10.0, decimals));
    const double result = combine(std::trunc(a * factor), std::trunc(b * factor)) * std::pow(10.0, -decimals);
    return std::isfinite(result) ? result : 0.0;
}

// The exact decimal expansion of a float: every digit, no rounding.
std::string exactDecimal(float number)
{
    char text[256];
    const auto written = std::to_chars(text, text + sizeof text, double(number), std::chars_format::fixed, 160);
    return std::string(text, written.ptr);
}

// Decimal digits with the point `point` digits from the left.
struct DecimalDigits
{
    std::string digits;
    size_t point;
};

// Adds one at the last digit; a carry out of the first digit becomes a leading "1".
void incrementLast(DecimalDigits& number)
{
    for (auto digit = number.digits.rbegin(); digit != number.digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    number.digits.insert(0, 1, '1');
    ++number.point;
}

// Plain text of the digits: no leading zeros before the point, no trailing ones after it.
std::string plainText(DecimalDigits number)
{
    if (number.digits.size() < number.point)
        number.digits.append(number.point - number.digits.size(), '0');
    std::string whole = number.digits.substr(0, number.point);
    std::string fraction = number.digits.substr(number.point);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? whole : whole + '.' + fraction;
}

// An unsigned decimal text rounded half away from zero to the decimals (negative: to tens,
// hundreds...).
std::string roundDecimalText(const std::string& text, int decimals)
{
    const size_t dot = std::min(text.find('.'), text.size());
    DecimalDigits number{text.substr(0, dot) + text.substr(std::min(dot + 1, text.size())), dot};
    const long long keep = static_cast<long long>(number.point) + decimals;  // digits kept from the left
    if (keep < static_cast<long long>(number.digits.size())) {
        const bool up = keep >= 0 && number.digits[size_t(keep)] >= '5';
        number.digits.resize(size_t(std::max(keep, 0LL)));
        if (up)
            incrementLast(number);
    }
    return plainText(number);
}

} // namespace

double tools::countMoney(const QVariantMap& order, double quantity, bool buy, bool raw, const configmanager* config)
{
    if (order.isEmpty() || isZero(numberOf(order, "price")))
        return 0;
    const double price = priceOf(order, countsInZhang(order, config));
    const int unit = raw ? 1 : integerOf(order, "st_mrdw");
    if (isRepo(order))
        return unit * quantity * 100.0;

    const double principal = price * quantity * unit;
    double commission = numberOf(order, "st_sfare") / 10.0 * principal;
    double unitFee = numberOf(order, "st_afare") * (unit * quantity);
    const double minimumFare = numberOf(order, "st_mfare");
    // The unit fee's minimum of 1.0 is counted into the minimum commission.
    const double minimum = minimumFare > 0 && unitFee > 0 ? minimumFare - 1.0 : minimumFare;
    if (commission > 0 && minimum > commission)
        commission = minimum;
    if (unitFee > 0 && unitFee < 1.0)
        unitFee = 1.0;
    double total = buy ? principal + commission + unitFee : principal - commission - unitFee;
    total += 0.000001;
    if (!buy)
        total -= 0.0005;
    return readBackAtThreeDecimals(total);
}

double tools::countCanBuy(const QVariantMap& order, const configmanager* config)
{
    if (order.isEmpty())
        return 0;
    const double funds = numberOf(order, "kyje");
    if (isRepo(order)) {
        const int divisor = integerOf(order, "st_xsdw");
        return divisor > 0 ? std::max(0.0, std::floor(funds / (divisor * 100.0))) : 0;
    }
    if (textOf(order, "price").isEmpty() || isZero(numberOf(order, "price")))
        return 0;
    const double minimum = numberOf(order, "st_mfare");
    const double rate = numberOf(order, "st_sfare");
    const double unitFee = numberOf(order, "st_afare");
    const bool zhang = countsInZhang(order, config);
    const double price = priceOf(order, zhang);
    if (funds - minimum < 0)
        return 0;
    const int unit = integerOf(order, "st_mrdw");
    double quantity = fixAmount(std::floor((funds - minimum) / price), zhang, unit);
    const double stepDivisor = unitFee + (rate + 1.0) * price;
    // Each pass lowers the quantity; one that cannot (out of range, or beyond the precision of a
    // double) ends with nothing buyable rather than looping.
    while (std::isfinite(quantity) && quantity > 0) {
        const double money = countMoney(order, quantity, true, false, config);
        if (money - funds <= 0)
            return quantity;
        const double excess = (money - funds - minimum) / stepDivisor;
        const double lower = fixAmount(std::floor(quantity * unit - std::max(1.0, excess)), zhang, unit);
        if (!(lower < quantity))
            return 0;
        quantity = lower;
    }
    return 0;
}

double tools::fixAmount(double quantity, bool isShowZhang, int buyUnit)
{
    if (buyUnit > 1)
        return quantity / buyUnit;
    if (buyUnit == 1) {
        const double step = isShowZhang ? 10.0 : 100.0;
        return std::floor(quantity / step) * step;
    }
    return quantity;
}

QString tools::getShowValueWithCount(const QString& count, const QString& lotSize)
{
    if (isNilOrEmpty(count))
        return QStringLiteral("0");
    const qint64 quantity = intLeading(count);
    const qint64 hand = intLeading(lotSize);
    const qint64 divisor = hand > 0 ? hand : 1;
    const bool halfUp = divisor > 1 && quantity % divisor >= divisor / 2;
    return QString::number(quantity / divisor + (halfUp ? 1 : 0));
}

double tools::addForFrontNumber(double a, double b, int decimals)
{
    return atFixedDecimals(a, b, decimals, [](double x, double y) { return x + y; });
}

double tools::subForFrontNumber(double a, double b, int decimals)
{
    return atFixedDecimals(a, b, decimals, [](double x, double y) { return x - y; });
}

QString tools::roundingForFloatNumber(double number, int decimals)
{
    const float narrowed = float(number);
    if (!std::isfinite(narrowed))
        return QStringLiteral("NaN");
    const std::string text = roundDecimalText(exactDecimal(std::fabs(narrowed)), decimals);
    const bool negative = narrowed < 0 && text != "0";
    return QString::fromLatin1((negative ? "-" : "") + text);
}

bool tools::isZero(double number)
{
    return number >= -0.00001 && number <= 0.00001;
}
