#include "Public/EnvironmentVariablesManager.h"

#include "Public/QVTools.h"

#include <QString>

#include <utility>

namespace {

using Manager = EnvironmentVariablesManager;

// Indexed by QVTools::StockType.
constexpr Manager::Kind KindOfStockType[] = {
    Manager::SingleStock,    Manager::Index,      Manager::Block,
    Manager::HongKongZhiShu, Manager::HongKongSingleStock, Manager::GuZhiQiHuo,
    Manager::HongKongZhiShu, Manager::MeiGuSingleStock,    Manager::JiJin,
};

constexpr std::pair<quint64, const char16_t*> CycleNames[] = {
    {5, u"日K"},    {11, u"周K"},    {12, u"月K"},    {13, u"季K"},    {14, u"年K"},
    {15, u"1分钟"}, {16, u"5分钟"}, {17, u"15分钟"}, {18, u"30分钟"}, {19, u"60分钟"},
};

} // namespace

EnvironmentVariablesManager& EnvironmentVariablesManager::shareInstance()
{
    static auto* instance = new EnvironmentVariablesManager;
    return *instance;
}

quint64 EnvironmentVariablesManager::getCurrentKLineTypeWithMarket(const QString& market)
{
    return shareInstance().kLineTypeOfStockType(QVTools::getStockTypeWithMarket(market));
}

QString EnvironmentVariablesManager::getCurrentKLineTypeNameWithMarket(const QString& market)
{
    return kLineTypeName(getCurrentKLineTypeWithMarket(market));
}

QString EnvironmentVariablesManager::kLineTypeName(quint64 cycle)
{
    for (const auto& [id, name] : CycleNames) {
        if (id == cycle)
            return QString::fromUtf16(name);
    }
    return QString();
}

quint64 EnvironmentVariablesManager::kLineTypeOfStockType(int stockType) const
{
    if (stockType < 0 || stockType >= int(std::size(KindOfStockType)))
        return DayCycle;
    return cycle(KindOfStockType[stockType]);
}
