#pragma once

#include "Trade/configmanager.h"

#include "TradeEngineHome.h"

#include <gtest/gtest.h>

// The trade configuration of the five-level panel's tests: its own broker level, whose [system]
// section makes codes starting "51" take three price decimals, plus the lines given.
struct WuDangConfig
{
    explicit WuDangConfig(const QByteArray& systemLines = QByteArray())
        : home(QStringLiteral("wudang"))
        , config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()})
    {
        EXPECT_TRUE(home.writeBrokerFile(QStringLiteral("qovan.ini"), "[system]\nWT_3Mask=51*\n" + systemLines));
    }

    TradeEngineHome home;
    configmanager config;
};
