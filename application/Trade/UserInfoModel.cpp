/*
 * Answers the account's lookups over its market list. Every finder is a linear scan that returns
 * the first match in insertion order. The helpers that return codes turn a missing market into a
 * null text. resetUserInfoModel clears the fields of one login and keeps the broker identity, and
 * the debug operator prints identity and market codes.
 */
#include "Trade/UserInfoModel.h"

#include "Trade/MarketModel.h"

#include <QDebug>

#include <algorithm>

namespace {

using MarketList = UserInfoModel::MarketList;

template<typename Predicate>
std::shared_ptr<MarketModel> firstMarket(const MarketList& markets, Predicate predicate)
{
    const auto found = std::find_if(markets.cbegin(), markets.cend(), predicate);
    // Null when nothing matches; marketCodeOf turns that into a null QString.
    return found == markets.cend() ? nullptr : *found;
}

QString marketCodeOf(const std::shared_ptr<MarketModel>& market)
{
    return market ? market->strMarketCode() : QString();
}

quint8 normalisedCodeType(quint8 codeType)
{
    // These three types pass unchanged; any other keeps only its high four bits, so 0x15 becomes
    // 0x10.
    if (codeType == 0x12 || codeType == 0x22 || codeType == 0x26)
        return codeType;
    return codeType & 0xF0;
}

} // namespace

void UserInfoModel::resetUserInfoModel()
{
    m_strGdxm.clear();
    m_strJymm.clear();
    m_strTxmm.clear();
    m_strZjzh.clear();
    m_strDefHblx.clear();
    m_marketArray.clear();
    m_zichanData.resetZichanDataModel();
}

void UserInfoModel::addMarket(std::shared_ptr<MarketModel> market)
{
    m_marketArray.append(std::move(market));
}

std::shared_ptr<MarketModel> UserInfoModel::findMarket(const QString& marketCode) const
{
    return firstMarket(m_marketArray, [&](const auto& market) { return market->strMarketCode() == marketCode; });
}

std::shared_ptr<MarketModel> UserInfoModel::findMarketByScmc(const QString& marketName) const
{
    return firstMarket(m_marketArray, [&](const auto& market) { return market->strMarketName() == marketName; });
}

std::shared_ptr<MarketModel> UserInfoModel::getDefaultMarket() const
{
    return firstMarket(m_marketArray, [](const auto& market) { return market->bdefMarket(); });
}

std::shared_ptr<MarketModel> UserInfoModel::findMarketByKeyCode(const QString& code, quint8 codeType) const
{
    return firstMarket(m_marketArray, [&](const auto& market) {
        // Either test is enough. A market whose type equals codeType is returned even if its rules
        // reject the code, and an earlier market wins over a later one.
        return market->hasKeyCode(code) || market->cCodeType() == codeType;
    });
}

QStringList UserInfoModel::getMaketCodeOfDefHblx() const
{
    QStringList codes;
    for (const auto& market : m_marketArray) {
        // An exact text comparison; the codes follow m_marketArray's order.
        if (market->strHblx() == m_strDefHblx)
            codes.append(market->strMarketCode());
    }
    return codes;
}

QString UserInfoModel::getGdzhBySetCode(const QString& marketCode) const
{
    const auto market = findMarket(marketCode);
    return market ? market->getOneAccount() : QString();
}

QString UserInfoModel::getSetCodeByStockCode(const QString& code, quint8 codeType) const
{
    // Only a null code is rejected; an empty but non-null code still goes to the search.
    if (code.isNull())
        return QString();
    return marketCodeOf(findMarketByKeyCode(code, normalisedCodeType(codeType)));
}

QString UserInfoModel::getSetCodeByScmc(const QString& marketName) const
{
    return marketCodeOf(findMarketByScmc(marketName));
}

QDebug operator<<(QDebug debug, const UserInfoModel& info)
{
    // Restores the stream's spacing and quoting when it goes out of scope, because nospace changes
    // them on the caller's stream.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "UserInfoModel(broker " << info.strQsName() << ' ' << info.strUniqueQsid() << ", login "
                    << info.strLoginAccount() << ", fund account " << info.strZjzh() << ", markets";
    for (const auto& market : info.marketArray())
        debug << ' ' << market->strMarketCode();
    debug << ')';
    return debug;
}
