#include "Public/EnvironmentVariablesManager.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using Manager = EnvironmentVariablesManager;

// One market code of each stock type 0-8, and codes of no family.
const char* const MarketOfType[] = {"USHA", "USHI", "URFI", "UHKI", "UHKM", "UIFF", "UFII", "UNYN", "USHJ"};
const char* const OtherMarkets[] = {"USZA", "USZI", "UHKG", "UNQS", "USZJ", "XXXX", ""};

// The shared instance's cycles as they were, back when it goes: later tests of the process find
// the shared instance as this test did.
class RestoredCycles
{
public:
    explicit RestoredCycles(Manager& manager) : m_manager(manager)
    {
        for (int kind = 0; kind < Manager::KindCount; ++kind)
            m_cycles[kind] = manager.cycle(Manager::Kind(kind));
    }
    ~RestoredCycles()
    {
        for (int kind = 0; kind < Manager::KindCount; ++kind)
            m_manager.setCycle(Manager::Kind(kind), m_cycles[kind]);
    }
    RestoredCycles(const RestoredCycles&) = delete;
    RestoredCycles& operator=(const RestoredCycles&) = delete;

private:
    Manager& m_manager;
    quint64 m_cycles[Manager::KindCount];
};

} // namespace

TEST(EnvironmentVariablesManager, AFreshProcessGivesTheDayCycleForEveryMarket)
{
    for (const char* market : MarketOfType)
        EXPECT_EQ(Manager::getCurrentKLineTypeWithMarket(QString::fromLatin1(market)), 5u) << market;
    for (const char* market : OtherMarkets)
        EXPECT_EQ(Manager::getCurrentKLineTypeWithMarket(QString::fromLatin1(market)), 5u) << market;
    const Manager fresh;
    for (int kind = 0; kind < Manager::KindCount; ++kind)
        EXPECT_EQ(fresh.cycle(Manager::Kind(kind)), 5u);
    EXPECT_EQ(Manager::getCurrentKLineTypeNameWithMarket(QStringLiteral("USHA")), QStringLiteral("日K"));
}

TEST(EnvironmentVariablesManager, EachStockTypeReadsItsOwnKind)
{
    Manager& shared = Manager::shareInstance();
    EXPECT_EQ(&shared, &Manager::shareInstance());
    const RestoredCycles restored(shared);
    shared.setCurrentKLineCycleTypeSingleStock(11);
    EXPECT_EQ(Manager::getCurrentKLineTypeWithMarket(QStringLiteral("USHA")), 11u);
    EXPECT_EQ(Manager::getCurrentKLineTypeWithMarket(QStringLiteral("USHI")), 5u);

    // Every kind a distinct cycle: each stock type must read its own.
    shared.setCurrentKLineCycleTypeIndex(12);
    shared.setCurrentKLineCycleTypeBlock(13);
    shared.setCurrentKLineCycleTypeHongKongZhiShu(14);
    shared.setCurrentKLineCycleTypeHongKongSingleStock(15);
    shared.setCurrentKLineCycleTypeGuZhiQiHuo(16);
    shared.setCurrentKLineCycleTypeMeiGuZhiShu(17);
    shared.setCurrentKLineCycleTypeMeiGuSingleStock(18);
    shared.setCurrentKLineCycleTypeJiJin(19);
    const quint64 expected[] = {11, 12, 13, 14, 15, 16, 14, 18, 19};
    for (int type = 0; type < 9; ++type) {
        SCOPED_TRACE(MarketOfType[type]);
        EXPECT_EQ(Manager::getCurrentKLineTypeWithMarket(QString::fromLatin1(MarketOfType[type])), expected[type]);
        EXPECT_EQ(shared.kLineTypeOfStockType(type), expected[type]);
    }
    EXPECT_EQ(shared.currentKLineCycleTypeMeiGuZhiShu(), 17u);
    EXPECT_EQ(shared.currentKLineCycleTypeJiJin(), 19u);
}

TEST(EnvironmentVariablesManager, HongKongAndOverseasIndicesShareOneCycle)
{
    Manager manager;
    manager.setCurrentKLineCycleTypeHongKongZhiShu(12);
    EXPECT_EQ(manager.kLineTypeOfStockType(3), 12u);
    EXPECT_EQ(manager.kLineTypeOfStockType(6), 12u);
    EXPECT_EQ(manager.currentKLineCycleTypeHongKongZhiShu(), 12u);

    const RestoredCycles restored(Manager::shareInstance());
    Manager::shareInstance().setCurrentKLineCycleTypeHongKongZhiShu(19);
    EXPECT_EQ(Manager::getCurrentKLineTypeWithMarket(QStringLiteral("UHKI")), 19u);
    EXPECT_EQ(Manager::getCurrentKLineTypeWithMarket(QStringLiteral("UFII")), 19u);
}

TEST(EnvironmentVariablesManager, AStockTypeOutsideTheFamiliesGivesTheDayCycle)
{
    Manager manager;
    for (int kind = 0; kind < Manager::KindCount; ++kind)
        manager.setCycle(Manager::Kind(kind), 18);
    for (int type : {-1, 9, 100})
        EXPECT_EQ(manager.kLineTypeOfStockType(type), 5u) << type;
    EXPECT_EQ(manager.kLineTypeOfStockType(8), 18u);
}

TEST(EnvironmentVariablesManager, CycleNames)
{
    const std::pair<quint64, const char*> names[] = {
        {5, "日K"},    {11, "周K"},    {12, "月K"},    {13, "季K"},    {14, "年K"},   {15, "1分钟"},
        {16, "5分钟"}, {17, "15分钟"}, {18, "30分钟"}, {19, "60分钟"}, {7, ""},      {0, ""},
        {6, ""},       {20, ""},       {~0ull, ""},
    };
    for (const auto& [cycle, name] : names)
        EXPECT_EQ(Manager::kLineTypeName(cycle), QString::fromUtf8(name)) << cycle;

    Manager& shared = Manager::shareInstance();
    const RestoredCycles restored(shared);
    shared.setCurrentKLineCycleTypeMeiGuSingleStock(18);
    shared.setCurrentKLineCycleTypeJiJin(7);
    EXPECT_EQ(Manager::getCurrentKLineTypeNameWithMarket(QStringLiteral("UNQS")), QStringLiteral("30分钟"));
    EXPECT_EQ(Manager::getCurrentKLineTypeNameWithMarket(QStringLiteral("USZJ")), QString());
}
