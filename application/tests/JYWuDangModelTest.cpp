/*
 * Tests the quote model of five ask and five bid levels. It reads a quote table into a head of
 * latest price, change and change percent against the previous close, with display strings, and
 * into ask and bid rows of price and lots. Filled resets a model and fills it from cells through a
 * table built by wudang::fill with the WuDangConfig setup. Filling again updates the same row
 * objects, and resetAllData empties every value but keeps the rows. Missing or zero values show as
 * "- -", volumes become lots of the display unit, and each row carries a badge name built from the
 * current skin.
 */
#include "Trade/GUI_Layer/View/PTWT/JYWuDangModel.h"

#include "Platform/BundleImage.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangCellModel.h"

#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "WuDangConfig.h"
#include "WuDangReply.h"

#include <gtest/gtest.h>

#include <QPixmap>

using namespace Qt::StringLiterals;
using wudang::Cells;

namespace {


// The skin member is declared before the model, so the white skin is in place when the model is
// built and its badge names carry the white skin.
struct Filled
{
    explicit Filled(const Cells& cells = wudang::quote())
    {
        model.resetAllData();
        fill(cells);
    }

    // Each call builds a fresh table from the cells, so a second call acts as a later reply to the
    // same model.
    void fill(const Cells& cells)
    {
        CTradeDataTableNew table;
        wudang::fill(table, cells);
        model.fillWithTable(table, &setup.config);
    }

    ScopedTradeSkin skin{JYThemesManage::WhiteSkin};
    WuDangConfig setup;
    JYWuDangModel model;
};

QStringList pricesOf(const JYWuDangModel::Rows& rows)
{
    QStringList prices;
    for (const auto& row : rows)
        prices.append(row->price());
    return prices;
}

QStringList lotsOf(const JYWuDangModel::Rows& rows)
{
    QStringList lots;
    for (const auto& row : rows)
        lots.append(row->shouShu());
    return lots;
}

// One "- -" per level, the empty value of a row.
const QStringList AllEmpty(5, u"- -"_s);

} // namespace

TEST(JYWuDangModel, TheHeadShowsTheChangeAgainstThePreviousClose)
{
    struct Case
    {
        const char* label;
        Cells cells;
        QString zdfd, zdPercent, displayNowPrice, displayZdfd, displayZdPercent;
    };
    // The base quote has a latest price of 10.50 against a previous close of 10.00.
    const Cells quote = wudang::quote();
    const Cells threeDecimals =
        wudang::with(wudang::with(wudang::with(quote, "stockcode", std::string("510050")), "st_price", 1.234),
                     "st_pclose", 1.2);
    // 10.50 against 10.00 gives +0.50 and +5.00% with an up arrow, 9.80 gives -0.20 and -2.00%
    // with a down arrow, and 10.00 gives 0.00 with no arrow, sign or percent sign. For code
    // 510050, 1.234 against 1.2 gives 0.034 and 2.833, with three decimals. A zero or missing
    // latest price leaves the raw values empty and the display at "- -". A zero or missing
    // previous close makes the change the whole price, 10.50, and leaves the percent empty.
    const Case cases[] = {
        {"up", quote, u"0.50"_s, u"5.00"_s, u"10.50↑"_s, u"+0.50"_s, u"+5.00%"_s},
        {"down", wudang::with(quote, "st_price", 9.8), u"-0.20"_s, u"-2.00"_s, u"9.80↓"_s, u"-0.20"_s, u"-2.00%"_s},
        {"flat", wudang::with(quote, "st_price", 10.0), u"0.00"_s, u"0.00"_s, u"10.00"_s, u"0.00"_s, u"0.00"_s},
        {"three decimals", threeDecimals, u"0.034"_s, u"2.833"_s, u"1.234↑"_s, u"+0.034"_s, u"+2.833%"_s},
        {"no latest price", wudang::with(quote, "st_price", 0.0), u""_s, u""_s, u"- -"_s, u"- -"_s, u"- -"_s},
        {"latest price missing", wudang::without(quote, "st_price"), u""_s, u""_s, u"- -"_s, u"- -"_s, u"- -"_s},
        {"no previous close", wudang::with(quote, "st_pclose", 0.0), u"10.50"_s, u""_s, u"10.50↑"_s, u"+10.50"_s,
         u"- -"_s},
        {"previous close missing", wudang::without(quote, "st_pclose"), u"10.50"_s, u""_s, u"10.50↑"_s,
         u"+10.50"_s, u"- -"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case fills a fresh model.
        const Filled filled(c.cells);
        const JYWuDangModel& model = filled.model;
        EXPECT_EQ(model.zdfd(), c.zdfd);
        EXPECT_EQ(model.zdPercent(), c.zdPercent);
        EXPECT_EQ(model.displayNowPrice(), c.displayNowPrice);
        EXPECT_EQ(model.displayZdfd(), c.displayZdfd);
        EXPECT_EQ(model.displayZdPercent(), c.displayZdPercent);
    }
}

TEST(JYWuDangModel, VolumesAreShownInLotsOfTheDisplayUnit)
{
    struct Case
    {
        testsupport::Hd10Cell count;
        testsupport::Hd10Cell unit;
        QString lots;
    };
    // 12345 shares in units of 100 show 123 lots, and 12350, which is 123.5 units, shows 124. An
    // empty or zero unit leaves the count as it is, and a "NULL" count shows 0.
    const Case cases[] = {
        {12345, 100, u"123"_s},
        {12350, 100, u"124"_s},
        {12345, std::string(""), u"12345"_s},
        {12345, 0, u"12345"_s},
        {std::string("NULL"), 100, u"0"_s},
    };
    for (const Case& c : cases) {
        // The count goes into the first bid level's volume cell and is read back through
        // buyshouShu(1).
        const Filled filled(wudang::with(wudang::with(wudang::quote(), "mrsl1", c.count), "st_xsdw", c.unit));
        EXPECT_EQ(filled.model.buyshouShu(1), c.lots) << c.lots.toStdString();
    }
}

TEST(JYWuDangModel, AnEmptyOrZeroLevelShowsNoValueInItsRow)
{
    // A zero volume at the third ask level still reads "0" by level, but its row shows "- -".
    const Filled zeroVolume(wudang::with(wudang::quote(), "mcsl3", 0));
    EXPECT_EQ(zeroVolume.model.sellshouShu(3), u"0"_s);
    EXPECT_EQ(lotsOf(zeroVolume.model.sellAllCellModelArray()),
              (QStringList{u"100"_s, u"80"_s, u"- -"_s, u"40"_s, u"20"_s}));

    // A zero price at that level also shows "- -" in its row, as does a missing second bid price.
    const Filled zeroPrice(wudang::with(wudang::quote(), "mcjw3", 0.0));
    EXPECT_EQ(pricesOf(zeroPrice.model.sellAllCellModelArray())[2], u"- -"_s);

    const Filled missing(wudang::without(wudang::quote(), "mrjw2"));
    EXPECT_EQ(pricesOf(missing.model.buyAllCellModelArray())[1], u"- -"_s);
}

TEST(JYWuDangModel, TheCodeTypeReadsDecimalDigitsAsHexadecimal)
{
    // "10" read as hexadecimal gives 16 and "20" gives 32; "1A" gives -1, and an empty cell, like
    // a missing one, gives 0.
    const std::pair<testsupport::Hd10Cell, qint8> cases[] = {
        {std::string("10"), 16}, {std::string("20"), 32}, {std::string("1A"), -1}, {std::string(""), 0}};
    for (const auto& [text, codeType] : cases) {
        const Filled filled(wudang::with(wudang::quote(), "st_type", text));
        EXPECT_EQ(filled.model.codeType(), codeType) << std::get<std::string>(text);
    }
    EXPECT_EQ(Filled(wudang::without(wudang::quote(), "st_type")).model.codeType(), 0);
}

TEST(JYWuDangModel, AskRowsRunFromLevelFiveAndBidRowsFromLevelOneWithBundledBadges)
{
    const Filled filled;
    const JYWuDangModel& model = filled.model;
    // Ask rows run from level five, the highest price, down to level one; bid rows start at level
    // one.
    EXPECT_EQ(pricesOf(model.sellAllCellModelArray()),
              (QStringList{u"10.05"_s, u"10.04"_s, u"10.03"_s, u"10.02"_s, u"10.01"_s}));
    EXPECT_EQ(pricesOf(model.buyAllCellModelArray()),
              (QStringList{u"9.99"_s, u"9.98"_s, u"9.97"_s, u"9.96"_s, u"9.95"_s}));
    EXPECT_EQ(lotsOf(model.buyAllCellModelArray()), (QStringList{u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s}));
    for (int row = 0; row < JYWuDangModel::LevelCount; ++row) {
        const JYWuDangCellModel& ask = *model.sellAllCellModelArray()[row];
        const JYWuDangCellModel& bid = *model.buyAllCellModelArray()[row];
        EXPECT_EQ(ask.buyOrSellName(), u"卖"_s);
        EXPECT_EQ(bid.buyOrSellName(), u"买"_s);
        // The badge number follows the level, 5 - row for asks and row + 1 for bids, and every row
        // also carries the previous close.
        EXPECT_EQ(ask.dangWeiImageName(), u"JYThemes_White_WuDang_ImageView_SellNumber_BgPic%1"_s.arg(5 - row));
        EXPECT_EQ(bid.dangWeiImageName(), u"JYThemes_White_WuDang_ImageView_BuyNumber_BgPic%1"_s.arg(row + 1));
        EXPECT_EQ(ask.yesterdayPrice(), u"10.00"_s);
        // Each badge named by a row must exist in the bundle.
        EXPECT_FALSE(BundleImage::named(ask.dangWeiImageName()).isNull());
        EXPECT_FALSE(BundleImage::named(bid.dangWeiImageName()).isNull());
    }
}

TEST(JYWuDangModel, ALaterReplyUpdatesTheSameRowsAndKeepsTheirBadges)
{
    Filled filled;
    const JYWuDangModel::Rows asks = filled.model.sellAllCellModelArray();
    const JYWuDangModel::Rows bids = filled.model.buyAllCellModelArray();
    // The change made through a copy reaches the model's row, so the copies hold the same row
    // objects.
    bids[2]->setDangWeiImageName(u"locked"_s);

    // The later reply changes only the third bid price.
    filled.fill(wudang::with(wudang::quote(), "mrjw3", 9.9));

    EXPECT_EQ(filled.model.sellAllCellModelArray(), asks);
    EXPECT_EQ(filled.model.buyAllCellModelArray(), bids);
    // The new price shows through the earlier copies, and the badge set by hand survives the fill.
    EXPECT_EQ(bids[2]->price(), u"9.90"_s);
    EXPECT_EQ(bids[2]->dangWeiImageName(), u"locked"_s);
}

TEST(JYWuDangModel, AResetEmptiesEveryValueButKeepsTheRows)
{
    Filled filled;
    const JYWuDangModel::Rows bids = filled.model.buyAllCellModelArray();
    JYWuDangModel& model = filled.model;
    // After the reset the same row objects remain, with "- -" in their display values and empty
    // raw values, and the code type returns to 0.
    model.resetAllData();

    EXPECT_EQ(model.buyAllCellModelArray(), bids);
    EXPECT_EQ(pricesOf(model.buyAllCellModelArray()), AllEmpty);
    EXPECT_EQ(lotsOf(model.sellAllCellModelArray()), AllEmpty);
    EXPECT_EQ(model.displayNowPrice(), u"- -"_s);
    EXPECT_EQ(model.displayZdfd(), u"- -"_s);
    EXPECT_EQ(model.displayZdPercent(), u"- -"_s);
    EXPECT_TRUE(model.nowPrice().isEmpty() && model.yesterdayPrice().isEmpty());
    EXPECT_TRUE(model.zdfd().isEmpty() && model.zdPercent().isEmpty());
    EXPECT_TRUE(model.buyPrice(1).isEmpty() && model.sellshouShu(5).isEmpty());
    EXPECT_EQ(model.codeType(), 0);
}

TEST(JYWuDangModel, TheBundleHoldsEveryBadgeOfBothSkins)
{
    // For both skins, each of the four badge bases has a name, and the badge built from it for
    // every level loads with both 1 and 2 as the second argument.
    for (const qint64 skinId : {qint64(1), qint64(2)}) {
        const ScopedTradeSkin skin(skinId);
        const JYThemesManage& names = JYThemesManage::shareInstance();
        for (const QString& image :
             {names.jyWuDang_ImageView_BuyNumber_BgPic(), names.jyWuDang_ImageView_SellNumber_BgPic(),
              names.jyWuDang_ImageView_BuyLock_BgPic(), names.jyWuDang_ImageView_SellLock_BgPic()}) {
            ASSERT_FALSE(image.isEmpty());
            for (int level = 1; level <= JYWuDangModel::LevelCount; ++level) {
                const QString badge = JYWuDangModel::badgeName(image, level);
                EXPECT_FALSE(BundleImage::named(badge, 1).isNull()) << badge.toStdString();
                EXPECT_FALSE(BundleImage::named(badge, 2).isNull()) << badge.toStdString();
            }
        }
    }
}
