/*
 * Turns the first row of a code-query result table into display strings. fillWithTable reads
 * prices, volumes and closes by caption into fixed five-slot arrays, fillChange derives the head's
 * change texts, and refreshDataSource copies the arrays into two lists of shared row models. Each
 * side's row list is built once and afterwards only has its price, volume and previous close
 * rewritten, so badge names the view writes into those rows survive later refreshes. resetAllData
 * and fillWithTable both end in a refresh, so the rows match the stored levels after either call.
 */
#include "Trade/GUI_Layer/View/PTWT/JYWuDangModel.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangCellModel.h"
#include "Trade/tools.h"

using namespace Qt::StringLiterals;

namespace {

// Empty and zero levels show "- -", prices and volumes alike.
QString shownLevel(const QString& text)
{
    return text.isEmpty() || tools::isZero(text.toDouble()) ? JYWuDangCellModel::NoValue : text;
}

QString cell(const CTradeDataTableNew& table, const QByteArray& caption)
{
    return table.GetValueByCaption(0, caption.constData());
}

QByteArray levelCaption(const char* prefix, int level)
{
    // For example, prefix "mrjw" and level 3 give the caption "mrjw3".
    return QByteArray(prefix) + QByteArray::number(level);
}

} // namespace

JYWuDangModel::JYWuDangModel() = default;
JYWuDangModel::~JYWuDangModel() = default;

QString JYWuDangModel::badgeName(const QString& skinImageName, int level)
{
    return skinImageName + QString::number(level);
}

void JYWuDangModel::fillWithTable(CTradeDataTableNew& table, const configmanager* config)
{
    // The stock code is read before SetAllColumDecimal runs, and every price and volume read comes
    // after it; fillChange formats the change texts with the same decimals.
    const int decimals = tools::getCodeDecimal(cell(table, "stockcode"), config);
    table.SetAllColumDecimal(decimals);
    const QString lotSize = cell(table, "st_xsdw");
    // Captions with the prefix "mr" feed the buy setters and those with "mc" the sell setters;
    // "sl" carries volumes and "jw" carries prices.
    for (int level = 1; level <= LevelCount; ++level) {
        setBuyshouShu(level, tools::getShowValueWithCount(cell(table, levelCaption("mrsl", level)), lotSize));
        setSellshouShu(level, tools::getShowValueWithCount(cell(table, levelCaption("mcsl", level)), lotSize));
        setBuyPrice(level, cell(table, levelCaption("mrjw", level)));
        setSellPrice(level, cell(table, levelCaption("mcjw", level)));
    }
    m_nowPrice = cell(table, "st_price");
    m_yesterdayPrice = cell(table, "st_pclose");
    m_codeType = static_cast<qint8>(tools::getStringHex(cell(table, "st_type")));
    fillChange(decimals);
    refreshDataSource();
}

// A previous close of zero gives no percentage: "- -" stands for it while the change still shows.
void JYWuDangModel::fillChange(int decimals)
{
    // A zero latest price counts as no quote: both raw change texts become empty and all three
    // head texts show "- -".
    const double now = m_nowPrice.toDouble();
    if (tools::isZero(now)) {
        m_zdfd.clear();
        m_zdPercent.clear();
        m_displayNowPrice = m_displayZdfd = m_displayZdPercent = JYWuDangCellModel::NoValue;
        return;
    }
    const double previous = m_yesterdayPrice.toDouble();
    // A difference that isZero treats as zero is snapped to exactly 0.0, and the == 0.0 tests
    // below depend on that to show a price with no arrow and no sign.
    const double change = tools::isZero(now - previous) ? 0.0 : now - previous;
    const bool hasBase = !tools::isZero(previous);
    m_zdfd = QString::number(change, 'f', decimals);
    // Example: now 10.50, previous 10.00, decimals 2 give the change "0.50" and the percent
    // "5.00", which display as "10.50↑", "+0.50" and "+5.00%".
    m_zdPercent = hasBase ? QString::number(change / previous * 100, 'f', decimals) : QString();
    const bool up = change > 0.0001;
    const QString sign = up ? u"+"_s : QString();
    // An unchanged price is shown as plain text, with no arrow, no plus sign and, further down, no
    // percent symbol.
    if (change == 0.0) {
        m_displayNowPrice = m_nowPrice;
        m_displayZdfd = m_zdfd;
    } else {
        m_displayNowPrice = m_nowPrice + (up ? u"↑"_s : u"↓"_s);
        m_displayZdfd = sign + m_zdfd;
    }
    if (!hasBase)
        m_displayZdPercent = JYWuDangCellModel::NoValue;
    else
        m_displayZdPercent = change == 0.0 ? m_zdPercent : sign + m_zdPercent + u"%"_s;
}

void JYWuDangModel::resetAllData()
{
    m_displayNowPrice = m_displayZdfd = m_displayZdPercent = JYWuDangCellModel::NoValue;
    m_nowPrice.clear();
    m_yesterdayPrice.clear();
    m_zdfd.clear();
    m_zdPercent.clear();
    // Each slot becomes an empty string, which shownLevel turns into "- -" during the refresh that
    // follows.
    for (Levels* levels : {&m_buyPrices, &m_buyLots, &m_sellPrices, &m_sellLots})
        levels->fill(QString());
    m_codeType = 0;
    refreshDataSource();
}

void JYWuDangModel::refreshDataSource()
{
    refreshSide(m_buyAllCellModelArray, m_buyPrices, m_buyLots, m_yesterdayPrice, true);
    refreshSide(m_sellAllCellModelArray, m_sellPrices, m_sellLots, m_yesterdayPrice, false);
}

void JYWuDangModel::refreshSide(Rows& rows, const Levels& prices, const Levels& lots, const QString& yesterdayPrice,
                                bool buySide)
{
    // A side's list is rebuilt only when it does not hold exactly five rows. After that, the same
    // shared row objects are reused, so any badge name written into them stays.
    if (rows.size() != LevelCount) {
        const JYThemesManage& skin = JYThemesManage::shareInstance();
        const QString skinImage =
            buySide ? skin.jyWuDang_ImageView_BuyNumber_BgPic() : skin.jyWuDang_ImageView_SellNumber_BgPic();
        rows.clear();
        for (int row = 0; row < LevelCount; ++row) {
            auto made = std::make_shared<JYWuDangCellModel>();
            made->setBuyOrSellName(buySide ? u"买"_s : u"卖"_s);
            // Each row starts with the skin's number badge for its level. For example, ask row 0
            // shows level 5.
            made->setDangWeiImageName(badgeName(skinImage, levelOfRow(row, buySide)));
            rows.append(made);
        }
    }
    for (int row = 0; row < LevelCount; ++row) {
        JYWuDangCellModel& cellModel = *rows[row];
        cellModel.setYesterdayPrice(yesterdayPrice);
        const int level = levelOfRow(row, buySide);
        cellModel.setPrice(shownLevel(levelOf(prices, level)));
        cellModel.setShouShu(shownLevel(levelOf(lots, level)));
    }
}

QString JYWuDangModel::levelOf(const Levels& levels, int level)
{
    // A level such as 0 or 6 reads as empty instead of indexing outside the array.
    return level >= 1 && level <= LevelCount ? levels[level - 1] : QString();
}

void JYWuDangModel::setLevel(Levels& levels, int level, const QString& text)
{
    // A write to a level outside 1 to 5 is dropped without notice.
    if (level >= 1 && level <= LevelCount)
        levels[level - 1] = text;
}

QString JYWuDangModel::buyPrice(int level) const
{
    return levelOf(m_buyPrices, level);
}

void JYWuDangModel::setBuyPrice(int level, const QString& price)
{
    setLevel(m_buyPrices, level, price);
}

QString JYWuDangModel::buyshouShu(int level) const
{
    return levelOf(m_buyLots, level);
}

void JYWuDangModel::setBuyshouShu(int level, const QString& lots)
{
    setLevel(m_buyLots, level, lots);
}

QString JYWuDangModel::sellPrice(int level) const
{
    return levelOf(m_sellPrices, level);
}

void JYWuDangModel::setSellPrice(int level, const QString& price)
{
    setLevel(m_sellPrices, level, price);
}

QString JYWuDangModel::sellshouShu(int level) const
{
    return levelOf(m_sellLots, level);
}

void JYWuDangModel::setSellshouShu(int level, const QString& lots)
{
    setLevel(m_sellLots, level, lots);
}
