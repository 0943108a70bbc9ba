#pragma once

#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/RightChartColumn.h"

#include "FakeContainerParts.h"

#include <QWidget>

#include <gtest/gtest.h>

// Leaving, for a container whose column shows a stock's intraday chart over its day candlesticks
// and points at a stock whose data has not come yet: both charts send their delete and leave the
// data service, so the curve arriving later cannot subscribe them off screen.
inline void expectLeavingTakesTheWaitingChartsOff(FakeContainerParts& parts, RightChartColumn& column,
                                                  QWidget* containerView, long intradayId, const QString& market,
                                                  const QString& code)
{
    FenshiGraphView* intraday = column.fenShiView();
    KlineGraphView* kLine = column.kLineView();
    ASSERT_FALSE(intraday->fenShiHasData());
    ASSERT_FALSE(kLine->kLineHasData());
    parts.service.clearRecords();

    containerView->hide();
    EXPECT_EQ(parts.service.shortForms(),
              (QStringList{QStringLiteral("id=10101&instance=20011&action=delete&codelist=") + code,
                           QStringLiteral("id=10131&instance=20011&action=delete&codelist=") + code}));
    EXPECT_FALSE(parts.service.keeps(intraday));
    EXPECT_FALSE(parts.service.keeps(kLine));
    EXPECT_TRUE(parts.lateCurveWritesNothing(intradayId, (market + code).toLatin1()))
        << "the late curve reaches no chart";
    EXPECT_FALSE(intraday->fenShiHasData());
}
