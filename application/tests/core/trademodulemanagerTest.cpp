#include "Trade/trademodulemanager.h"

#include "TradeEngineHome.h"

#include "clientinterface/module_interface.h"

#include "QStringPrinting.h"

#include <QFileInfo>

#include <gtest/gtest.h>

TEST(trademodulemanager, StartsThePublicInstanceAfterInstallingTheConfiguration)
{
    void* const module = TradeEngineHome::publicModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(trademodulemanager::shareInstance().getPublicModule(), module);
    EXPECT_STREQ(module_interface::GetModuleDomain(module).c_str(), "trade.ruvoriri");
    for (const char* file : {"config/trade/communal/qovan.ini", "config/trade/communal/server.ini",
                             "config/trade/communal/commu.ini", "bin/trade/resource/string/string.ini"})
        EXPECT_TRUE(QFileInfo::exists(TradeEngineHome::baseFolder() + QString::fromLatin1(file))) << file;
    EXPECT_EQ(module_interface::LoadErrorString(module, "-1001").IsEmpty(), false)
        << "the engine reads the installed string table";
}

TEST(trademodulemanager, SessionInstancesAreNumberedOnwardAndRunApart)
{
    TradeEngineHome::publicModule();
    trademodulemanager& manager = trademodulemanager::shareInstance();
    void* const first = manager.getOneModule();
    void* const second = manager.getOneModule();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const QString firstDomain = QString::fromLatin1(module_interface::GetModuleDomain(first).c_str());
    ASSERT_TRUE(firstDomain.startsWith(QStringLiteral("trade.ruvoriri-")));
    const int number = firstDomain.section(u'-', -1).toInt();
    EXPECT_GE(number, 1);
    EXPECT_EQ(module_interface::GetModuleDomain(second).c_str(), QStringLiteral("trade.ruvoriri-%1").arg(number + 1));
    EXPECT_EQ(module_interface::ReleaseModuleInterface(first), 0);
    EXPECT_EQ(module_interface::ReleaseModuleInterface(second), 0);
}
