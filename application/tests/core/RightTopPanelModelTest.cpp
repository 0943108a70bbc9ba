/*
 * Exercises RightTopPanelModel through TestTopPanelModel in several areas: the static titleFor
 * formatting of price, change and percent; unit banding in withUnit; colouring against the
 * previous close; and the request, reply and subscription flow. Each panel is built from default
 * facts over a FakeDataService, a real SubscribeDataPool on that service and its own
 * NotificationCenter. Requests therefore show up as recorded writes, and replies are injected by
 * instance. Snapshots arrive under 20010 and other replies under 20011, while the pool writes
 * under 10001. A snapshot or push counts only when its row's stock key matches the panel's stock.
 * An accepted snapshot leads to a pool subscription, and each accepted snapshot or push posts the
 * title notification.
 */
#include "FakeDataService.h"
#include "NotificationSpy.h"
#include "TestTopPanelModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
namespace Ids = QuoteDataTypeIds;

namespace {

// The colours the title and compareWithZuoShou must return for a rise, a fall, and everything
// else, including missing values.
const QColor Rise(233, 51, 51);
const QColor Fall(68, 169, 80);
const QColor Neutral(30, 50, 65);
// The data-type layer's no-value marker. Wherever it appears as a value, the panel must show -- in
// the neutral colour.
constexpr double NoValue = Ids::NoValue;
// Both ids are handed to the panel in its facts. Replies under Snapshot count as snapshots;
// replies under OtherReply go to the other-reply handler.
constexpr long Snapshot = 20010;
constexpr long OtherReply = 20011;

// Change and percent are derived from the two prices. With the defaults, 10.5 over 10.0 gives
// change 0.5 and percent 5.0, the numbers the notification test expects in its title list.
QuoteRecord quote(const QString& key, double latest = 10.5, double previousClose = 10.0)
{
    QuoteRecord record;
    record.set(Ids::StockKey, key);
    record.set(Ids::StockName, u"示例"_s);
    record.set(Ids::PreviousClose, previousClose);
    record.set(Ids::LatestPrice, latest);
    record.set(Ids::ChangePercent, (latest - previousClose) * 100 / previousClose);
    record.set(Ids::Change, latest - previousClose);
    return record;
}

// Panels on a fake data service with a real pool over it and a centre of their own.
struct PanelFixture
{
    std::unique_ptr<TestTopPanelModel> panel(RightTopPanelModel::Subscription subscription =
                                                 RightTopPanelModel::Subscription::Order)
    {
        // Every panel gets both instances in its facts; only the subscription mode varies, Order
        // by default.
        RightTopPanelModel::Facts facts = TestTopPanelModel::defaultFacts({Snapshot, OtherReply});
        facts.subscription = subscription;
        return std::make_unique<TestTopPanelModel>(facts, RightTopPanelModel::Services{&service, &pool, &center});
    }

    // Only writes under 10001 count as the pool's, which keeps the panel's own snapshot requests
    // out of the subscription checks.
    QStringList poolTexts() const
    {
        QStringList texts;
        for (const FakeDataServiceWrite& write : service.writes())
            if (write.instance == 10001)
                texts.append(write.text);
        return texts;
    }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    NotificationCenter center;
};

} // namespace

TEST(RightTopPanelModel, TitleFollowsTheSignOfTheChange)
{
    struct Case
    {
        const char* name;
        QVariant price, change, percent;
        bool zeroWithPlus;
        QString priceText, changeText, percentText;
        QColor color;
    };
    // One colour is shared by all three parts of a case. A marker, a missing value or non-numeric
    // text in any part turns all three into -- and neutral, while numeric text counts as its
    // number. A zero change gives the price no arrow; zeroWithPlus only decides whether change and
    // percent carry a plus.
    const Case cases[] = {
        {"rise", 10.5, 0.5, 5.0, true, u"10.50↑"_s, u"+0.50"_s, u"+5.00%"_s, Rise},
        {"fall", 9.5, -0.5, -5.0, true, u"9.50↓"_s, u"-0.50"_s, u"-5.00%"_s, Fall},
        {"zero with plus", 10.0, 0.0, 0.0, true, u"10.00"_s, u"+0.00"_s, u"+0.00%"_s, Neutral},
        {"zero plain", 10.0, 0.0, 0.0, false, u"10.00"_s, u"0.00"_s, u"0.00%"_s, Neutral},
        {"texts count as their numbers", u"10.50"_s, u"0.50"_s, u"5.00"_s, true, u"10.50↑"_s, u"+0.50"_s, u"+5.00%"_s,
         Rise},
        {"marker in the price", NoValue, 0.5, 5.0, true, u"--"_s, u"--"_s, u"--"_s, Neutral},
        {"marker in the change", 10.5, NoValue, 5.0, true, u"--"_s, u"--"_s, u"--"_s, Neutral},
        {"marker in the percent", 10.5, 0.5, NoValue, true, u"--"_s, u"--"_s, u"--"_s, Neutral},
        {"missing value", 10.5, QVariant(), 5.0, true, u"--"_s, u"--"_s, u"--"_s, Neutral},
        {"empty text", u""_s, 0.5, 5.0, true, u"--"_s, u"--"_s, u"--"_s, Neutral},
        {"no-value text", 10.5, u"--"_s, u"--"_s, true, u"--"_s, u"--"_s, u"--"_s, Neutral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto title = RightTopPanelModel::titleFor(c.price, c.change, c.percent, 2, c.zeroWithPlus);
        EXPECT_EQ(title.price.text, c.priceText);
        EXPECT_EQ(title.change.text, c.changeText);
        EXPECT_EQ(title.changePercent.text, c.percentText);
        EXPECT_EQ(title.price.color, c.color);
        EXPECT_EQ(title.change.color, c.color);
        EXPECT_EQ(title.changePercent.color, c.color);
    }
}

TEST(RightTopPanelModel, TitleUsesTheMembersDecimals)
{
    // Three decimals: 1.2345 comes out as 1.234 and 0.0125 as 0.013. Each result follows the
    // binary value of its double rather than the decimal digits as written.
    const auto title = RightTopPanelModel::titleFor(1.2345, 0.0125, 1.0235, 3, true);
    EXPECT_EQ(title.price.text, u"1.234↑"_s);
    EXPECT_EQ(title.change.text, u"+0.013"_s);
}

namespace {
// A member whose top unit step is "%.0f亿", as the SH/SZ index panel's.
class HundredMillionTopModel : public TestTopPanelModel
{
public:
    using TestTopPanelModel::TestTopPanelModel;

protected:
    // The hook alters only the band above 亿. As the cases below show, 2.5e8 still reads 2.50亿, but
    // 1.5e12 becomes 15000亿 instead of 1.50万亿.
    QString topUnitText(double magnitude) const override { return QString::number(magnitude / 1e8, 'f', 0) + u"亿"_s; }
};
}

TEST(RightTopPanelModel, WithUnitScalesByBand)
{
    PanelFixture f;
    const auto plain = f.panel();
    HundredMillionTopModel hooked(TestTopPanelModel::defaultFacts({Snapshot}), {&f.service, &f.pool, &f.center});
    const struct
    {
        QString text, unit, hookedUnit;
    } cases[] = {
        {u"-15000"_s, u"-1.50万"_s, u"-1.50万"_s},
        {u"9999"_s, u"9999"_s, u"9999"_s},
        {u"10000"_s, u"1.00万"_s, u"1.00万"_s},
        {u"100000000"_s, u"1.00亿"_s, u"1.00亿"_s},
        {u"250000000"_s, u"2.50亿"_s, u"2.50亿"_s},
        {u"1500000000000"_s, u"1.50万亿"_s, u"15000亿"_s},
        {u"-1500000000000"_s, u"-1.50万亿"_s, u"-15000亿"_s},
        {u"--"_s, u"--"_s, u"--"_s},
    };
    // Banding keeps the sign of negative numbers, 9999 passes through unchanged, and -- passes
    // through as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(plain->withUnit(c.text), c.unit);
        EXPECT_EQ(hooked.withUnit(c.text), c.hookedUnit);
    }
}

TEST(RightTopPanelModel, ColourByPreviousClose)
{
    PanelFixture f;
    const auto panel = f.panel();
    const struct
    {
        const char* name;
        QVariant reference;
        QString value;
        QColor color;
    } cases[] = {
        {"above", 10.0, u"10.01"_s, Rise},
        {"below", 10.0, u"9.99"_s, Fall},
        {"equal", 10.0, u"10.00"_s, Neutral},
        {"no value", 10.0, u"--"_s, Neutral},
        {"missing reference", QVariant(), u"10.01"_s, Neutral},
        {"reference no number", u"--"_s, u"10.01"_s, Neutral},
        {"reference the marker", NoValue, u"10.01"_s, Neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference is set on the same panel before each case. A reference that is missing,
        // non-numeric or the marker makes every value neutral.
        panel->setZuoShou(c.reference);
        EXPECT_EQ(panel->compareWithZuoShou(c.value), c.color);
    }
}

TEST(RightTopPanelModel, ReplyReachesOnlyThePanelOfItsStockKey)
{
    PanelFixture f;
    const auto shanghai = f.panel();
    const auto shenzhen = f.panel();
    shanghai->requestForStateData(u"600000"_s, u"USHA"_s);
    shenzhen->requestForStateData(u"600000"_s, u"USZA"_s);

    // Both panels hold code 600000 but in different markets. The USZA600000 row must reach only
    // the USZA panel, so matching uses the full stock key.
    f.service.injectRecords(Snapshot, {quote(u"USZA600000"_s)});

    EXPECT_EQ(shanghai->snapshotCount(), 0);
    EXPECT_EQ(shenzhen->snapshotCount(), 1);
}

TEST(RightTopPanelModel, DropsForeignInstancesAndEmptyData)
{
    PanelFixture f;
    const auto panel = f.panel();
    panel->requestForStateData(u"600000"_s, u"USHA"_s);
    // This write registers instance 777 with the panel as delegate, so the 777 reply reaches the
    // panel, which must drop it as foreign. The empty snapshot and the empty push must also be
    // dropped without subscribing.
    f.service.writeTextData(u"id=1"_s, 10, panel.get(), 777);

    f.service.injectRecords(777, {quote(u"USHA600000"_s)});
    f.service.injectRecords(Snapshot, {});
    panel->receiveRealTimeData({});

    EXPECT_EQ(panel->snapshotCount(), 0);
    EXPECT_EQ(panel->pushCount(), 0);
    EXPECT_TRUE(f.poolTexts().isEmpty());
}

TEST(RightTopPanelModel, PushCountsOnlyWhenItsFirstRowIsThePanelsStock)
{
    PanelFixture f;
    const auto panel = f.panel();
    panel->requestForStateData(u"600000"_s, u"USHA"_s);

    // Only the first row is checked. A matching row in second place does not count, and a
    // non-matching row after a matching first one does not block it.
    panel->receiveRealTimeData({quote(u"USZA600000"_s), quote(u"USHA600000"_s)});
    EXPECT_EQ(panel->pushCount(), 0);
    panel->receiveRealTimeData({quote(u"USHA600000"_s), quote(u"USZA600000"_s)});
    EXPECT_EQ(panel->pushCount(), 1);
}

TEST(RightTopPanelModel, OtherInstancesOfThePanelGoToTheirHandler)
{
    PanelFixture f;
    const auto panel = f.panel();
    panel->requestForStateData(u"600000"_s, u"USHA"_s);
    f.service.writeTextData(u"id=2"_s, 10, panel.get(), OtherReply);

    // Both OtherReply rows go to the other-reply handler, but only the one with the panel's stock
    // key is counted, and neither leads to a subscription.
    f.service.injectRecords(OtherReply, {quote(u"USHA600000"_s)});
    f.service.injectRecords(OtherReply, {quote(u"USZA600000"_s)});

    EXPECT_EQ(panel->otherReplyCount(), 1);
    EXPECT_EQ(panel->snapshotCount(), 0);
    EXPECT_TRUE(f.poolTexts().isEmpty());
}

TEST(RightTopPanelModel, OrderMemberSubscribesOnceAfterItsSnapshot)
{
    PanelFixture f;
    const auto panel = f.panel();
    panel->requestForStateData(u"600000"_s, u"USHA"_s);
    ASSERT_EQ(f.service.writes().size(), 1);
    // The snapshot request carries code, market and a fixed list of data types, under instance
    // 20010 with a ten-second timeout.
    EXPECT_EQ(f.service.writes().first().text,
              u"id=1&instance=20010&zipversion=3&codelist=600000&market=USHA&datatype=5,55,6,10,199112,264648"_s);
    EXPECT_EQ(f.service.writes().first().timeoutSeconds, 10.0);

    // A snapshot for the same code in another market neither counts nor subscribes. The matching
    // one adds a single subscription with the same data types.
    f.service.injectRecords(Snapshot, {quote(u"USZA600000"_s)});
    EXPECT_TRUE(f.poolTexts().isEmpty());
    f.service.injectRecords(Snapshot, {quote(u"USHA600000"_s)});

    EXPECT_EQ(f.poolTexts(),
              QStringList{u"id=10001&instance=10001&zipversion=3&action=add&codelist=600000&market=USHA"
                          u"&datatype=5,55,6,10,199112,264648"_s});
}

TEST(RightTopPanelModel, DeleteThenOrderMemberCancelsBeforeItSubscribes)
{
    PanelFixture f;
    // With DeleteThenOrder, each later snapshot of the subscribed stock cancels the existing
    // subscription before adding it again. clearRecords hides the first add, leaving just that
    // pair.
    const auto panel = f.panel(RightTopPanelModel::Subscription::DeleteThenOrder);
    panel->requestForStateData(u"600000"_s, u"USHA"_s);
    f.service.injectRecords(Snapshot, {quote(u"USHA600000"_s)});
    f.service.clearRecords();

    // A second snapshot of the subscribed stock: the old subscription goes first.
    f.service.injectRecords(Snapshot, {quote(u"USHA600000"_s)});

    const QStringList texts = f.poolTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(u"action=delete&codelist=600000&market=USHA"_s));
    EXPECT_TRUE(texts[1].contains(u"action=add&codelist=600000&market=USHA"_s));
}

TEST(RightTopPanelModel, RefusedRequestsKeepTheShownStock)
{
    PanelFixture f;
    const auto panel = f.panel();
    panel->requestForStateData(u"600000"_s, u"USHA"_s);
    f.service.clearRecords();
    const struct
    {
        QString code, market;
    } refused[] = {{QString(), u"USZA"_s}, {u"000001"_s, QString()}, {u"600&0"_s, u"USHA"_s}, {u"000001"_s, u"US=ZA"_s}};
    for (const auto& r : refused) {
        EXPECT_FALSE(panel->requestForStateData(r.code, r.market));
        EXPECT_EQ(panel->stockCode(), u"600000"_s);
        EXPECT_EQ(panel->market(), u"USHA"_s);
    }
    EXPECT_TRUE(f.service.writes().isEmpty());

    panel->order();
    panel->deleteOrder();
    const QStringList texts = f.poolTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(u"action=add&codelist=600000&market=USHA"_s));
    EXPECT_TRUE(texts[1].contains(u"action=delete&codelist=600000&market=USHA"_s));
}

TEST(RightTopPanelModel, OrderAndDeleteOrderNeedAStock)
{
    PanelFixture f;
    const auto panel = f.panel();
    // A panel with no accepted request has no stock, so order and deleteOrder send nothing.
    panel->order();
    panel->deleteOrder();
    EXPECT_TRUE(f.service.writes().isEmpty());
}

TEST(RightTopPanelModel, PostsTheTitleAfterEachAcceptedSnapshotAndPush)
{
    PanelFixture f;
    NotificationSpy spy(f.center, {u"fkTitleViewDataShouldUpdateNotification"_s});
    const auto panel = f.panel();
    panel->requestForStateData(u"600000"_s, u"USHA"_s);

    f.service.injectRecords(Snapshot, {quote(u"USHA600000"_s, 10.5, 10.0)});
    ASSERT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 1);
    // The posted object holds two lists. The first is name, code and the SingleStock tag; the
    // second is latest price, percent and change, here 10.5, 5.0 and 0.5.
    EXPECT_EQ(spy.lastObject(u"fkTitleViewDataShouldUpdateNotification"_s).toList(),
              (QVariantList{QVariantList{u"示例"_s, u"600000"_s, u"SingleStock"_s}, QVariantList{10.5, 5.0, 0.5}}));

    // A push through the pool's 10001 instance posts again. 9.5 against 10.0 gives -5.0 percent
    // and -0.5 change.
    f.service.injectPush(10001, {quote(u"USHA600000"_s, 9.5, 10.0)});
    ASSERT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 2);
    EXPECT_EQ(spy.lastObject(u"fkTitleViewDataShouldUpdateNotification"_s).toList().value(1).toList(),
              (QVariantList{9.5, -5.0, -0.5}));

    // A push and a snapshot for another stock post nothing, so the count stays at two.
    panel->receiveRealTimeData({quote(u"USZA600000"_s)});
    f.service.injectRecords(Snapshot, {quote(u"USZA600000"_s)});
    EXPECT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 2);
}
