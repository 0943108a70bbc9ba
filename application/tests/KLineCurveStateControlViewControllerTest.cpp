#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "Platform/SegmentedControl.h"
#include "Platform/UserDefaults.h"

#include <QAbstractButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct KLineBarWithDefaults
{
    explicit KLineBarWithDefaults(const std::optional<QString>& exRightType = std::nullopt)
    {
        if (exRightType)
            defaults.setObject(*exRightType, QStringLiteral("ExRightType"));
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    KLineCurveStateControlViewController bar{nullptr, &defaults};
};

void clickIndicator(KLineCurveStateControlViewController& bar, int segment)
{
    bar.indexSegment()->buttonForSegment(segment)->click();
}

void clickExRight(KLineCurveStateControlViewController& bar, int segment)
{
    bar.ex_rightSegment()->buttonForSegment(segment)->click();
}

} // namespace

TEST(KLineCurveStateControlViewController, TakesTheExRightsTitleFromTheUserDefaultsAtLoad)
{
    const struct
    {
        std::optional<QString> stored;
        QString title;
    } cases[] = {
        {std::nullopt, QStringLiteral("  除权")},
        {QString(), QStringLiteral("  除权")},
        {QStringLiteral("fuquan=Q"), QStringLiteral("  前复权")},
        {QStringLiteral("fuquan=B"), QStringLiteral("  后复权")},
        {QStringLiteral("fuquan=X"), QString()},
    };
    for (const auto& c : cases) {
        KLineBarWithDefaults fixture(c.stored);
        EXPECT_EQ(fixture.bar.getEx_rightTitle(), c.title) << c.stored.value_or(QStringLiteral("(absent)")).toStdString();
        EXPECT_EQ(fixture.bar.preSelectedTag(), -1);
    }
}

TEST(KLineCurveStateControlViewController, ChangesTheTitleOnlyForAString)
{
    KLineBarWithDefaults fixture;
    KLineCurveStateControlViewController& bar = fixture.bar;
    bar.updateEx_rightTitle(QVariant());
    bar.updateEx_rightTitle(QVariant(2));
    EXPECT_EQ(bar.getEx_rightTitle(), QStringLiteral("  除权"));
    bar.updateEx_rightTitle(QStringLiteral("  后复权"));
    EXPECT_EQ(bar.getEx_rightTitle(), QStringLiteral("  后复权"));
}

TEST(KLineCurveStateControlViewController, StylesItsBackgroundWithATopBorder)
{
    KLineBarWithDefaults fixture;
    QVBaseView* content = fixture.bar.contentView();
    EXPECT_EQ(content->backgroundColor(), QColor(248, 249, 251));
    EXPECT_TRUE(content->topBorder());
    EXPECT_FALSE(content->bottomBorder());
    EXPECT_EQ(content->borderWidth(), 1.0);
    EXPECT_EQ(content->borderColor(), QColor(212, 221, 226));
    EXPECT_EQ(fixture.bar.indexSegment()->labelForSegment(4), QStringLiteral("CCI"));
}

TEST(KLineCurveStateControlViewController, TracksTheSelectedIndicatorAndReportsEachClick)
{
    KLineBarWithDefaults fixture;
    KLineCurveStateControlViewController& bar = fixture.bar;
    QList<std::pair<int, int>> reports;
    bar.setIndexControlBlock([&](int clicked, int previous) { reports.append({clicked, previous}); });

    clickIndicator(bar, 2);
    EXPECT_EQ(reports.last(), std::make_pair(2, -1));
    EXPECT_TRUE(bar.indexSegment()->isSelectedForSegment(2));
    EXPECT_EQ(bar.preSelectedTag(), 2);

    clickIndicator(bar, 2);
    EXPECT_EQ(reports.last(), std::make_pair(2, 2));
    EXPECT_EQ(bar.indexSegment()->selectedSegment(), -1);
    EXPECT_EQ(bar.preSelectedTag(), -1);

    clickIndicator(bar, 3);
    clickIndicator(bar, 0);
    EXPECT_EQ(reports.last(), std::make_pair(0, 3));
    EXPECT_EQ(bar.preSelectedTag(), 0);
    EXPECT_EQ(bar.indexSegment()->selectedSegment(), 0);

    bar.setIndexControlBlock(nullptr);
    clickIndicator(bar, 1);
    EXPECT_EQ(reports.size(), 5);
    EXPECT_EQ(reports.last(), std::make_pair(1, 0));
}

TEST(KLineCurveStateControlViewController, TracksTheSelectedIndicatorWithoutACallback)
{
    KLineBarWithDefaults fixture;
    clickIndicator(fixture.bar, 4);
    EXPECT_EQ(fixture.bar.preSelectedTag(), 4);
    clickIndicator(fixture.bar, 4);
    EXPECT_EQ(fixture.bar.preSelectedTag(), -1);
    EXPECT_EQ(fixture.bar.indexSegment()->selectedSegment(), -1);
}

TEST(KLineCurveStateControlViewController, PutsTheIndicatorsBesideOrInPlaceOfTheExRightsControl)
{
    KLineBarWithDefaults fixture;
    KLineCurveStateControlViewController& bar = fixture.bar;
    SegmentedControl* exRight = bar.ex_rightSegment();
    SegmentedControl* indicators = bar.indexSegment();
    exRight->setGeometry(10, 3, 90, 17);
    indicators->setGeometry(500, 4, 230, 15);

    bar.relayoutButtons();
    EXPECT_EQ(indicators->geometry(), QRect(108, 4, 230, 15));

    exRight->hide();
    bar.relayoutButtons();
    EXPECT_EQ(indicators->geometry(), QRect(10, 4, 230, 15));

    exRight->show();
    bar.relayoutButtons();
    EXPECT_EQ(indicators->geometry(), QRect(108, 4, 230, 15));
}

TEST(KLineCurveStateControlViewController, ReportsExRightsClicksAndKeepsItsCallbackOnNull)
{
    KLineBarWithDefaults fixture;
    KLineCurveStateControlViewController& bar = fixture.bar;
    QList<int> reports;
    clickExRight(bar, 0);
    bar.setEx_rightControlBlock([&](int segment) { reports.append(segment); });
    bar.setEx_rightControlBlock(nullptr);
    clickExRight(bar, 1);
    clickExRight(bar, 0);
    EXPECT_EQ(reports, QList<int>({1, 0}));
    EXPECT_EQ(bar.ex_rightSegment()->selectedSegment(), -1);
}
