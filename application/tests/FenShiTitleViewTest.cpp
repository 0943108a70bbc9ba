#include "GUI_Layer/Drawing/FenShiTitleView.h"

#include "StandInCallRecorder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

TEST(FenShiTitleView, ShowsNameCodeAndLineLabelsOfASingleStock)
{
    const struct
    {
        QVariantList data;
        QString name;
        QString code;
        QString first;
        QString second;
    } cases[] = {
        {{u"浦发银行"_s, u"600000"_s, u"SingleStock"_s}, u"浦发银行"_s, u"600000"_s, u"-- 最新"_s, u"-- 均价"_s},
        {{u"上证指数"_s, u"1A0001"_s, u"IndexStock"_s}, u"上证指数"_s, u"1A0001"_s, QString(), QString()},
        {{u"浦发银行"_s, u"600000"_s, u"SingleStock"_s, u"extra"_s}, u"浦发银行"_s, u"600000"_s, u"-- 最新"_s,
         u"-- 均价"_s},
        // Two elements or fewer change nothing.
        {{u"浦发银行"_s, u"600000"_s}, QString(), QString(), QString(), QString()},
        {{}, QString(), QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        FenShiTitleView header;
        StandInCallRecorder calls(header.calls);
        header.reloadStockNameAndTypeData(c.data);
        EXPECT_EQ(header.stockName(), c.name);
        EXPECT_EQ(header.stockCode(), c.code);
        EXPECT_EQ(header.firstLineText(), c.first);
        EXPECT_EQ(header.secondLineText(), c.second);
        EXPECT_EQ(calls.calls(), QStringList{u"reloadStockNameAndTypeData"_s});
    }
}

TEST(FenShiTitleView, ANonStockKindClearsTheLineLabels)
{
    FenShiTitleView header;
    header.reloadStockNameAndTypeData({u"浦发银行"_s, u"600000"_s, u"SingleStock"_s});
    header.reloadStockNameAndTypeData({u"深证成指"_s, u"399001"_s, u"IndexStock"_s});
    EXPECT_EQ(header.stockName(), u"深证成指"_s);
    EXPECT_TRUE(header.firstLineText().isEmpty());
    EXPECT_TRUE(header.secondLineText().isEmpty());
}

TEST(FenShiTitleView, LinesTypeShowsNameAndCodeAndHidesThePrice)
{
    FenShiTitleView header;
    header.view();
    EXPECT_TRUE(header.isPriceShown());
    header.showLinesType();
    EXPECT_TRUE(header.isNameAndCodeShown());
    EXPECT_FALSE(header.isPriceShown());
}

TEST(FenShiTitleView, AShownHeaderMakesRoomForNewTextAtOnce)
{
    FenShiTitleView header;
    header.view()->resize(560, FenShiTitleView::PreferredHeight);
    header.view()->show();
    header.showLinesType();
    header.reloadStockNameAndTypeData({u"浦发银行"_s, u"600000"_s, u"SingleStock"_s});
    const QList<QLabel*> labels = header.view()->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->isVisible()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
}
