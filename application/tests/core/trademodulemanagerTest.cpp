#include "Trade/trademodulemanager.h"

#include "TradeEngineHome.h"

#include "clientinterface/module_interface.h"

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
