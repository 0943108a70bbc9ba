/*
 * Classifies security codes by matching them against ';'-separated wildcard mask lists, most of
 * them read from the "system" section of the configuration with a built-in default. _mwstrcmp_mask
 * splits a list into tokens and hands each to compareToken, which compares ASCII
 * case-insensitively, lets '?' on either side match any byte and makes '*' skip ahead to the next
 * occurrence of the character after it. The isX helpers and getCodeDecimal pick a list by market
 * bit and test the code against it. getCodeTypeByScmc builds market bits from fragments of a
 * market name.
 */
#include "Trade/tools.h"

#include "Trade/QuoteMarketManager.h"
#include "Trade/configmanager.h"

#include <cstring>
#include <string_view>

namespace {

const QString SystemSection = QStringLiteral("system");
const char* const ShenzhenDebtMask = "10*;";

QString systemList(const configmanager* config, const char* key, const char* defaultList)
{
    // A null configuration means the shared one; the default list is returned when the key is
    // absent.
    const configmanager& source = config ? *config : configmanager::shareInstance();
    return source.GetConfigValue(SystemSection, QLatin1String(key), QString::fromUtf8(defaultList));
}

bool matchesList(const QString& maskList, const QString& code)
{
    // A match is a result of 0 from _mwstrcmp_mask.
    return tools::_mwstrcmp_mask(tools::NSString2CString(maskList).constData(),
                                 tools::NSString2CString(code).constData(), ';') == 0;
}

bool matchesSystemList(const QString& code, const configmanager* config, const char* key, const char* defaultList)
{
    return matchesList(systemList(config, key, defaultList), code);
}

char upper(char c)
{
    // Only ASCII letters change; other bytes, such as UTF-8 continuation bytes, compare as they
    // are.
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The first position at or after `from` holding c (compared upper-cased), or the end.
size_t find(std::string_view text, size_t from, char c)
{
    // Returns text.size() when c does not occur, and the caller then steps one past the end.
    while (from < text.size() && upper(text[from]) != c)
        ++from;
    return from;
}

// 0 when the code matches the token; else 1 when the code gave out first or the token's byte is
// the greater, -1 otherwise.
int compareToken(std::string_view token, std::string_view code)
{
    // Both empty gives 0; an empty code gives 1; an empty token against a non-empty code gives -1.
    if (token.empty() || code.empty())
        return token.size() == code.size() ? 0 : (code.empty() ? 1 : -1);
    size_t i = 0;
    size_t j = 0;
    while (i < token.size() && j < code.size()) {
        const char t = upper(token[i]);
        const char c = upper(code[j]);
        // A trailing '*' matches whatever is left. Otherwise the code jumps past the first
        // occurrence of the character after '*' and the token past that character. Token "12*"
        // against "123456" matches at the '*'.
        if (t == '*') {
            if (i + 1 == token.size())
                return 0;
            j = find(code, j, upper(token[i + 1])) + 1;
            i += 2;
        } else if (c == '*') {
            if (j + 1 == code.size())
                return 0;
            i = find(token, i, upper(code[j + 1])) + 1;
            j += 2;
        } else if (t != c && t != '?' && c != '?') {
            // Bytes compare as signed, so a byte of 0x80 or more sorts below every ASCII byte.
            return static_cast<signed char>(t) > static_cast<signed char>(c) ? 1 : -1;
        } else {
            ++i;
            ++j;
        }
    }
    // A token without '*' must use up the whole code: "10" against "1000" stops with the token
    // spent and returns -1.
    if (i >= token.size() && j >= code.size())
        return 0;
    return j >= code.size() ? 1 : -1;
}

} // namespace

int tools::_mwstrcmp_mask(const char* maskList, const char* code, char separator)
{
    // A null or empty list returns 0, which matchesList counts as a match.
    if (maskList == nullptr || code == nullptr || *maskList == 0)
        return 0;
    const std::string_view list(maskList);
    const std::string_view codeText(code);
    bool anyToken = false;
    int result = 0;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(separator, start), list.size());
        // Empty tokens, as between ";;" or after the final ';', are skipped.
        if (end > start) {
            anyToken = true;
            // The first matching token ends the search. Otherwise the result of the last token is
            // returned, and a list holding only separators returns 0.
            result = compareToken(list.substr(start, end - start), codeText);
            if (result == 0)
                return 0;
        }
        // After the last token end is list.size(), so start passes the loop's bound and the loop
        // stops.
        start = end + 1;
    }
    return anyToken ? result : 0;
}

bool tools::isDebt(const QString& code, int codeType, const configmanager* config)
{
    if (isNilOrEmpty(code))
        return false;
    // The Shanghai bit is tested first, so a type with both bits uses the Shanghai list. Shenzhen
    // debt uses the fixed list, not the configuration.
    if (codeType & ShanghaiBit)
        return matchesSystemList(code, config, "WT_DebtSH_Mask", "0*;12*;");
    if (codeType & ShenzhenBit)
        return matchesList(QLatin1String(ShenzhenDebtMask), code);
    return false;
}

bool tools::isHuiGou(const QString& code, int codeType, const configmanager* config)
{
    if (isNilOrEmpty(code))
        return false;
    if (codeType & ShanghaiBit)
        return matchesSystemList(code, config, "WT_HGSH_Mask", "202*;201*;");
    if (codeType & ShenzhenBit)
        return matchesSystemList(code, config, "WT_HGSZ_Mask", "13*;");
    return false;
}

bool tools::isShowZhang(const QString& code, int codeType, const configmanager* config)
{
    if (isNilOrEmpty(code))
        return false;
    // These prefixes answer before the configured list. The list itself is tested for every code
    // type, including one with neither bit.
    if ((codeType & ShanghaiBit) && code.startsWith(u'0'))
        return true;
    if ((codeType & ShenzhenBit) && code.startsWith(QLatin1String("10")))
        return true;
    return matchesSystemList(code, config, "WT_ZhangMask", "11*;12*;13*;10*;181*;201*202*;");
}

int tools::getCodeDecimal(const QString& code, const configmanager* config)
{
    // The repeated "120*" and the token no six-character code can match are the broker default.
    const char* const threeDecimals =
        "1846*;1847*;500*;201*202*;15*;16*;5*;120*;03*;203*;111*;900*;5190*;125*;100*;010*;120*;";
    if (isNilOrEmpty(code))
        return 2;
    // A code whose mask matches gets 3 decimals; every other code gets 2.
    return matchesSystemList(code, config, "WT_3Mask", threeDecimals) ? 3 : 2;
}

bool tools::isCodeCalcZdkm(const QString& code, const configmanager* config)
{
    // True only for a non-empty code that no token of the WT_NO_Calc list matches.
    return !isNilOrEmpty(code) && !matchesSystemList(code, config, "WT_NO_Calc", "131*;204*");
}

qint8 tools::getCodeTypeByScmc(const QString& marketName, const configmanager* config)
{
    // Only a null name returns 0 at once; an empty name still goes through the checks.
    if (marketName.isNull())
        return 0;
    const QString separator = QStringLiteral("|");
    const auto names = [&](const QString& fragments) { return String(marketName, fragments, separator); };
    int type = 0;
    if (names(systemList(config, "WT_MASK_SH", "上|沪")))
        type |= ShanghaiBit;
    if (names(QStringLiteral("深")))
        type |= ShenzhenBit;
    if (names(QStringLiteral("B|Ｂ")))
        type |= BShareBit;
    // The special market replaces all bits gathered so far instead of adding one.
    if (names(QStringLiteral("特|三板")))
        type = SpecialMarket;
    if (names(QStringLiteral("期权"))) {
        // Options get their own type only when the bits under 0xF0 are exactly ShanghaiBit or
        // exactly ShenzhenBit; otherwise the bits stay as they were.
        if ((type & 0xF0) == ShanghaiBit)
            type = ShanghaiOptions;
        else if ((type & 0xF0) == ShenzhenBit)
            type = ShenzhenOptions;
    }
    return static_cast<qint8>(type);
}

bool tools::isStockNeedCaclZichanWithQuotaMarket(const QString& quoteMarket)
{
    // Case-sensitive substring test, so "usha" does not count.
    return quoteMarket.contains(QLatin1String("USHA")) || quoteMarket.contains(QLatin1String("USZA"));
}

QString tools::getQuotaMarketWithSetType(const QString& tradeMarket, const QuoteMarketManager* markets)
{
    if (isNilOrEmpty(tradeMarket))
        return QStringLiteral("");
    const QuoteMarketManager& source = markets ? *markets : QuoteMarketManager::sharedInstance();
    // The lookup key is the decimal text of the number getStringHex gives for the trade market.
    return source.quoteMarketOf(QString::number(getStringHex(tradeMarket)));
}
