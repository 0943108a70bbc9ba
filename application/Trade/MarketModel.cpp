/*
 * Holds a market's holder accounts and answers two questions about them: which account to use, and
 * whether a security code falls under the market's code rules. The rule test splits the rules text
 * at "|". It then hands each part to the tools mask compare, with both the masks and the code
 * converted to C strings and ";" between the masks.
 */
#include "Trade/MarketModel.h"

#include "Trade/AccountModel.h"
#include "Trade/tools.h"

#include <algorithm>

namespace {

constexpr char MaskSeparator = ';';

// True for an empty text or one made only of separators, such as ";;", where there is no mask to
// test.
bool hasNoMask(const QString& masks)
{
    return std::all_of(masks.cbegin(), masks.cend(), [](QChar c) { return c == QChar::fromLatin1(MaskSeparator); });
}

bool matchesMask(const QString& masks, const QString& code)
{
    return tools::_mwstrcmp_mask(tools::NSString2CString(masks).constData(), tools::NSString2CString(code).constData(),
                                 MaskSeparator)
           == 0;
}

} // namespace

void MarketModel::addAccount(std::shared_ptr<AccountModel> account)
{
    m_accArray.append(std::move(account));
}

std::shared_ptr<AccountModel> MarketModel::findAccount(const QString& account) const
{
    const auto found = std::find_if(m_accArray.cbegin(), m_accArray.cend(),
                                    [&](const auto& candidate) { return candidate->strAccount() == account; });
    return found == m_accArray.cend() ? nullptr : *found;
}

QString MarketModel::getOneAccount() const
{
    if (m_accArray.isEmpty())
        return QString();
    const auto preferred = std::find_if(m_accArray.cbegin(), m_accArray.cend(),
                                        [](const auto& candidate) { return candidate->bDefAccount(); });
    // When no account is flagged default, the first one is used; when several are flagged, the
    // earliest wins.
    return (preferred == m_accArray.cend() ? m_accArray.first() : *preferred)->strAccount();
}

bool MarketModel::hasKeyCode(const QString& code) const
{
    const QStringList parts = m_strKeyCode.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return false;
    // The mask compare matches an empty list, which would make an empty exclusion part reject
    // every code.
    const QString& exclusions = parts.at(1);
    if (!hasNoMask(exclusions) && matchesMask(exclusions, code))
        return false;
    // Only the first two parts are read; anything after a second "|" is ignored.
    return matchesMask(parts.at(0), code);
}
