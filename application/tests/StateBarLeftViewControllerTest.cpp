/*
 * Drives the left status-bar controller through fake data, login and timer services. Each test
 * builds the fixture, asks for the three index snapshots, injects replies or pushes through the
 * fake data service, and reads back each ticker's five labels. The bar takes pointers to the other
 * fixture members, and the pool takes the service, so these are declared before their users. The
 * tests cover request texts, when the pool subscription starts, how pushed values merge, text and
 * colour formatting, stock-key matching, trading-hour polling and label spacing.
 */
#include "FakeDataService.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/ViewController/StateBarLeftViewController.h"
#include "Platform/NotificationCenter.h"

#include <QApplication>
#include <QLabel>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
namespace Ids = QuoteDataTypeIds;
using Bar = StateBarLeftViewController;

namespace {

// Expected label colours: Rise for a positive change, Fall for a negative one, and Neutral for
// zero or no value; the name and amount labels are always expected Neutral.
const QColor Rise(233, 51, 51);
const QColor Fall(68, 169, 80);
const QColor Neutral(30, 50, 65);
// Marker a record can carry in place of a number; the bar shows it as "--", just like a field that
// is absent.
constexpr double NoValue = Ids::NoValue;

// Optional fields let a case leave any of the five values out of the record entirely, rather than
// setting it.
struct Values
{
    std::optional<double> latest;
    std::optional<double> previousClose;
    std::optional<double> change;
    std::optional<double> percent;
    std::optional<double> amount;
};

// Builds one record with the stock key, the name only when it is non-empty, and each value that is
// set; an unset optional adds no field, which is how the tests model missing data.
QuoteRecord row(const QString& key, const Values& values, const QString& name = QString())
{
    QuoteRecord record;
    record.set(Ids::StockKey, key);
    if (!name.isEmpty())
        record.set(Ids::StockName, name);
    const std::pair<quint32, std::optional<double>> fields[] = {
        {Ids::LatestPrice, values.latest}, {Ids::PreviousClose, values.previousClose}, {Ids::Change, values.change},
        {Ids::ChangePercent, values.percent}, {Ids::Amount, values.amount}};
    for (const auto& [id, value] : fields)
        if (value)
            record.set(id, *value);
    return record;
}

QColor colorOf(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

struct LeftBarFixture
{
    // Calling view() builds the widgets up front, so the labels exist before any snapshot and
    // texts() can read them.
    LeftBarFixture() { bar.view(); }

    // Answers a ticker's snapshot request under that ticker's fixed instance id, as a server reply
    // would arrive.
    void snapshot(Bar::Ticker ticker, const QList<QuoteRecord>& rows)
    {
        service.injectRecords(Bar::indices()[ticker].instance, rows);
    }
    // Requests first and then answers all three, so each reply meets a written request.
    void snapshotAll()
    {
        bar.requestForIndexState();
        snapshot(Bar::ShangZheng, {row("USHI1A0001", {2900, 2900, 0, 0, 3e11}, "上证指数")});
        snapshot(Bar::ShenZheng, {row("USZI399001", {9000, 9100, -100, -1.0989, 4e11}, "深证成指")});
        snapshot(Bar::ChuangYeBan, {row("USZI399006", {1800, 1790, 10, 0.5587, 1.5e11}, "创业板指")});
    }
    // Every push arrives under the single id 10001, whichever ticker it is for; the bar picks the
    // ticker by the record's stock key.
    void push(const QList<QuoteRecord>& rows) { service.injectPush(10001, rows); }
    // Texts in display order: name, latest, change, change percent, amount.
    QStringList texts(Bar::Ticker ticker)
    {
        const Bar::Labels& l = bar.labels(ticker);
        return {l.name->text(), l.newPrice->text(), l.rangeAmount->text(), l.rise->text(), l.volume->text()};
    }

    // Declared before the bar, whose constructor takes a pointer to each of these.
    FakeDataService service;
    SubscribeDataPool pool{&service};
    FakeQuoteLoginService login;
    FakeTimerFactory timers;
    NotificationCenter center;
    Bar bar{{&service, &pool, &login, &timers, &center}};
};

} // namespace

TEST(StateBarLeftViewController, AsksTheThreeSnapshotsUnderTheirFixedIds)
{
    LeftBarFixture f;
    f.bar.requestForIndexState();
    // Each request names one index by market and code under its own instance id, 4000001 to
    // 4000003, with the same datatype list, in ShangZheng, ShenZheng, ChuangYeBan order.
    const QStringList expected{
        "id=1&instance=4000001&zipversion=3&codelist=1A0001&market=USHI&datatype=5,55,10,264648,199112,19,6",
        "id=1&instance=4000002&zipversion=3&codelist=399001&market=USZI&datatype=5,55,10,264648,199112,19,6",
        "id=1&instance=4000003&zipversion=3&codelist=399006&market=USZI&datatype=5,55,10,264648,199112,19,6",
    };
    EXPECT_EQ(f.service.writtenTexts(), expected);
    // Every request also carries a 10 s timeout and names the bar itself as the reply delegate.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.service.writes().at(i).instance, 4000001 + i);
        EXPECT_EQ(f.service.writes().at(i).timeoutSeconds, 10.0);
        EXPECT_EQ(f.service.writes().at(i).delegate, &f.bar);
    }
}

TEST(StateBarLeftViewController, SubscribesOnlyAfterAllThreeSnapshotsCameWithRows)
{
    LeftBarFixture f;
    f.bar.requestForIndexState();
    f.snapshot(Bar::ShangZheng, {row("USHI1A0001", {3000, 2990, 10, 0.33, 3e11}, "上证指数")});
    f.snapshot(Bar::ShenZheng, {row("USZI399001", {9000, 9100, -100, -1.1, 4e11}, "深证成指")});
    // An empty reply does not count as an answer. backCount counts snapshots that came with rows
    // and drops back to 0 once the third arrives; only then do the three pool entries appear.
    f.snapshot(Bar::ChuangYeBan, {});
    // Other ids and other reply kinds change nothing.
    f.service.injectRecords(4000004, {row("USZI399006", {1, 1, 1, 1, 1})});
    f.service.injectText(4000003, "text");
    EXPECT_EQ(f.bar.backCount(), 2);
    EXPECT_EQ(f.pool.entryCount(), 0);
    EXPECT_FALSE(f.bar.values(Bar::ChuangYeBan).has_value());
    // Tickers that have answered already show their values before the subscription starts; an
    // amount of 3e11 is divided by 1e8 and shown with two decimals as 3000.00亿.
    EXPECT_EQ(f.texts(Bar::ShangZheng), QStringList({"上证指数", "3000.00", "+10.00", "+0.33%", "3000.00亿"}));

    f.snapshot(Bar::ChuangYeBan, {row("USZI399006", {1800, 1790, 10, 0.56, 1.5e11}, "创业板指")});
    EXPECT_EQ(f.bar.backCount(), 0);
    EXPECT_EQ(f.pool.entryCount(), 3);
    ASSERT_NE(f.pool.entry("USHI", "1A0001"), nullptr);
    ASSERT_NE(f.pool.entry("USZI", "399006"), nullptr);
    // The pool keeps one data-type list per market; the USZI list here differs from the snapshot
    // list only by lacking 55.
    EXPECT_EQ(f.pool.dataTypesForMarket("USZI"), QList<int>({5, 10, 264648, 199112, 19, 6}));

    // deleteOrder drops both subscriptions.
    f.bar.deleteOrder();
    EXPECT_EQ(f.pool.entryCount(), 0);
}

TEST(StateBarLeftViewController, PushesMergeWithChangeRecomputed)
{
    LeftBarFixture f;
    f.snapshotAll();
    ASSERT_EQ(f.pool.entryCount(), 3);
    // The pushed change and change % are never used.
    f.push({row("USHI1A0001", {3000, 2900, 7, 7, std::nullopt})});
    EXPECT_EQ(f.texts(Bar::ShangZheng), QStringList({"上证指数", "3000.00", "+100.00", "+3.45%", "3000.00亿"}));
    const Bar::Labels& shown = f.bar.labels(Bar::ShangZheng);
    for (const QLabel* label : {shown.newPrice.data(), shown.rangeAmount.data(), shown.rise.data()})
        EXPECT_EQ(colorOf(label), Rise);
    // The amount and name labels stay neutral even while the change is positive.
    EXPECT_EQ(colorOf(shown.volume), Neutral);
    EXPECT_EQ(colorOf(shown.name), Neutral);

    // A previous close of 0 leaves no change to show beside the new latest value.
    f.push({row("USHI1A0001", {3100, 0, std::nullopt, std::nullopt, std::nullopt})});
    // With no previous close to compare against, the change fields show dashes; the amount still
    // comes from the snapshot.
    EXPECT_EQ(f.texts(Bar::ShangZheng), QStringList({"上证指数", "3100.00", "--", "--", "3000.00亿"}));

    // A record for the growth board reaches ticker 3 only.
    const QStringList shenzhenBefore = f.texts(Bar::ShenZheng);
    // 1700 against 1790 gives -90.00 and -90 / 1790 = -5.03%; the amount 1.6e11 shows as 1600.00亿.
    f.push({row("USZI399006", {1700, 1790, std::nullopt, std::nullopt, 1.6e11})});
    EXPECT_EQ(f.texts(Bar::ChuangYeBan), QStringList({"创业板指", "1700.00", "-90.00", "-5.03%", "1600.00亿"}));
    EXPECT_EQ(colorOf(f.bar.labels(Bar::ChuangYeBan).newPrice), Fall);
    // Earlier merges survive: ShenZheng is untouched and ShangZheng keeps its 3100.00.
    EXPECT_EQ(f.texts(Bar::ShenZheng), shenzhenBefore);
    EXPECT_EQ(f.texts(Bar::ShangZheng)[1], QStringLiteral("3100.00"));
}

TEST(StateBarLeftViewController, ShowsValuesWithTheirSignColourAndNoValueAsDashes)
{
    struct Case
    {
        const char* name;
        Values values;
        QStringList texts;
        QColor color;
    };
    // Snapshot values are shown as given, not recomputed. In "no-value change", latest is above
    // the previous close yet the change shows dashes in neutral, so the colour follows the change.
    // Amounts round to two decimals: 123456789 gives 1.23 and 123500000 gives 1.24. With no latest
    // value, every value shows "--".
    const Case cases[] = {
        {"unchanged", {2900, 2900, 0, 0, 123456789}, {"2900.00", "0.00", "0.00%", "1.23亿"}, Neutral},
        {"falling", {2898.5, 2900, -1.5, -0.0517, 123500000}, {"2898.50", "-1.50", "-0.05%", "1.24亿"}, Fall},
        {"rising", {2902, 2900, 2, 0.069, 0}, {"2902.00", "+2.00", "+0.07%", "0.00亿"}, Rise},
        {"no-value amount", {2902, 2900, 2, 0.069, NoValue}, {"2902.00", "+2.00", "+0.07%", "--"}, Rise},
        {"no-value change", {2902, 2900, NoValue, NoValue, 1e8}, {"2902.00", "--", "--", "1.00亿"}, Neutral},
        {"missing values", {std::nullopt, 2900, std::nullopt, std::nullopt, std::nullopt}, {"--", "--", "--", "--"}, Neutral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each ticker runs in a fresh fixture, so all three must format the same way.
        for (const Bar::Ticker ticker : {Bar::ShangZheng, Bar::ShenZheng, Bar::ChuangYeBan}) {
            LeftBarFixture f;
            f.bar.requestForIndexState();
            // Only this ticker is answered, so no subscription starts and only the snapshot path
            // is exercised.
            f.snapshot(ticker, {row(Bar::indices()[ticker].stockKey, c.values, QStringLiteral("指数"))});
            EXPECT_EQ(f.texts(ticker), QStringList{"指数"} + c.texts) << "ticker " << ticker;
            const Bar::Labels& shown = f.bar.labels(ticker);
            for (const QLabel* label : {shown.newPrice.data(), shown.rangeAmount.data(), shown.rise.data()})
                EXPECT_EQ(colorOf(label), c.color) << "ticker " << ticker;
            EXPECT_EQ(colorOf(shown.volume), Neutral);
        }
    }
}

TEST(StateBarLeftViewController, ATickerWithoutValuesKeepsItsLabels)
{
    LeftBarFixture f;
    const QStringList before = f.texts(Bar::ShenZheng);
    // Reloading a ticker that has never had values leaves its initial label texts unchanged.
    f.bar.reloadData(Bar::ShenZheng);
    EXPECT_EQ(f.texts(Bar::ShenZheng), before);
    // A snapshot without rows keeps what the ticker showed.
    f.bar.requestForIndexState();
    f.snapshot(Bar::ShenZheng, {row("USZI399001", {9000, 9100, -100, -1.1, 4e11}, "深证成指")});
    const QStringList shown = f.texts(Bar::ShenZheng);
    f.snapshot(Bar::ShenZheng, {});
    EXPECT_EQ(f.texts(Bar::ShenZheng), shown);
}

TEST(StateBarLeftViewController, MatchesRecordsOnTheWholeStockKey)
{
    struct Case
    {
        std::optional<QuoteValue> key;
        const char* wanted;
        bool matches;
    };
    // calculate compares the record's whole stock key as a string. A different market prefix, the
    // bare code, a numeric value or a missing key all fail, and an empty key does not match an
    // empty wanted key either.
    const Case cases[] = {
        {QuoteValue(QStringLiteral("USZI399006")), "USZI399006", true},
        {QuoteValue(QStringLiteral("USHI399006")), "USZI399006", false},
        {QuoteValue(QStringLiteral("399006")), "USZI399006", false},
        {QuoteValue(399006), "USZI399006", false},
        {std::nullopt, "USZI399006", false},
        {QuoteValue(QString()), "", false},
    };
    for (const Case& c : cases) {
        QuoteRecord record;
        if (c.key)
            record.set(Ids::StockKey, *c.key);
        EXPECT_EQ(Bar::calculate(record, QString::fromLatin1(c.wanted)), c.matches) << c.wanted;
    }
}

TEST(StateBarLeftViewController, TheDormantPollAsksOnlyInTradingHours)
{
    struct Case
    {
        int hhmm;
        bool open;
    };
    // By these cases the open hours are 900 to 1140 and 1250 to 1510 in HHmm, both ends inclusive.
    const Case cases[] = {{859, false}, {900, true},  {1140, true},  {1141, false}, {1249, false},
                          {1250, true}, {1510, true}, {1511, false}, {0, false},    {1200, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Bar::isOpenTime(c.hhmm), c.open) << c.hhmm;

    LeftBarFixture f;
    // No poll timer runs until setTime is called.
    EXPECT_EQ(f.timers.activeTimerCount(), 0);
    const auto at = [](int hour, int minute) {
        return QDateTime(QDate(2024, 3, 4), QTime(hour, minute), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
    };
    f.login.setServerTime(at(12, 0));
    // At 12:00 Shanghai time the market is closed, so setTime writes no request right away.
    f.bar.setTime();
    EXPECT_TRUE(f.service.writes().isEmpty());
    f.login.setServerTime(at(13, 0));
    // The clock has moved to 13:00, but the poll fires only at 20 s. At that tick the open hour
    // makes it write all three snapshot requests and store 1300 as the current HHmm.
    f.timers.advance(19s);
    EXPECT_TRUE(f.service.writes().isEmpty());
    f.timers.advance(1s);
    EXPECT_EQ(f.service.writes().size(), 3);
    EXPECT_EQ(f.bar.getCurrentHHmmDate(), 1300);
}

// A short change must not leave a gap before the change %: the bar's spare width goes to its end.
TEST(StateBarLeftViewController, TickerTextsSitTheRowSpacingApartOnAWideBar)
{
    LeftBarFixture f;
    // The bar is made far wider than its labels need and shown so layout runs; processEvents then
    // lets the new texts resize the labels.
    QWidget* bar = f.bar.view();
    bar->resize(1400, 28);
    bar->show();
    f.bar.requestForIndexState();
    f.snapshot(Bar::ShangZheng, {row("USHI1A0001", {3000, 2900, 100, 3.45, 3e11}, "上证指数")});
    f.snapshot(Bar::ShenZheng, {row("USZI399001", {9000, 9026, -26, -0.29, 4e11}, "深证成指")});
    f.snapshot(Bar::ChuangYeBan, {row("USZI399006", {1800, 1790, 10, 0.56, 1.5e11}, "创业板指")});
    QApplication::processEvents();
    for (const Bar::Ticker ticker : {Bar::ShangZheng, Bar::ShenZheng, Bar::ChuangYeBan}) {
        const Bar::Labels& l = f.bar.labels(ticker);
        const QLabel* row[] = {l.name, l.newPrice, l.rangeAmount, l.rise, l.volume};
        for (const QLabel* label : row)
            EXPECT_EQ(label->width(), label->sizeHint().width()) << label->text().toStdString();
        // Adjacent labels must sit exactly 8 px apart; geometry().right() is inclusive, hence the
        // -1.
        for (std::size_t i = 1; i < std::size(row); ++i)
            EXPECT_EQ(row[i]->x() - row[i - 1]->geometry().right() - 1, 8) << row[i]->text().toStdString();
    }
}
