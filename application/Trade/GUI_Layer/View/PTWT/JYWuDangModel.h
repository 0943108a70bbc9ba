#pragma once

#include <QList>
#include <QString>

#include <array>
#include <memory>

class CTradeDataTableNew;
class JYWuDangCellModel;
class configmanager;

// The five-level panel's values as display text, filled from the result table of the order
// view's code query (request 1025): the latest price with its change against the previous close,
// and five bid and ask levels with price and volume in lots. The two row lists are made by the
// first refresh and only updated afterwards, so a badge the panel sets on a row stays.
//
// Levels are numbered 1 to 5; a level outside that reads "" and is not stored. Not thread-safe:
// its owner (JYWuDangView) uses it on the GUI thread alone.
class JYWuDangModel
{
public:
    using Rows = QList<std::shared_ptr<JYWuDangCellModel>>;
    static constexpr int LevelCount = 5;

    JYWuDangModel();
    ~JYWuDangModel();

    // Fills the model from the table's first row and refreshes the rows. Sets every column of the
    // table to the code's price decimals first. A null config means the shared one.
    void fillWithTable(CTradeDataTableNew& table, const configmanager* config = nullptr);
    // Empty values, "- -" head texts, code type 0; then a refresh, so every row shows "- -".
    void resetAllData();
    // Updates the rows from the level fields, making them when there are not five of a side.
    void refreshDataSource();
    // The name of a level's badge: the skin's image name followed by the level.
    static QString badgeName(const QString& skinImageName, int level);
    // The level a row of a side's list shows: bid rows run from level 1, ask rows from level 5.
    static int levelOfRow(int row, bool buySide) { return buySide ? row + 1 : LevelCount - row; }

    QString nowPrice() const { return m_nowPrice; }
    QString yesterdayPrice() const { return m_yesterdayPrice; }
    QString zdfd() const { return m_zdfd; }
    QString zdPercent() const { return m_zdPercent; }
    QString displayNowPrice() const { return m_displayNowPrice; }
    QString displayZdfd() const { return m_displayZdfd; }
    QString displayZdPercent() const { return m_displayZdPercent; }
    QString buyPrice(int level) const;
    void setBuyPrice(int level, const QString& price);
    QString buyshouShu(int level) const;
    void setBuyshouShu(int level, const QString& lots);
    QString sellPrice(int level) const;
    void setSellPrice(int level, const QString& price);
    QString sellshouShu(int level) const;
    void setSellshouShu(int level, const QString& lots);
    // The stock's code type byte ("st_type"); the order view finds the shareholder account by it.
    qint8 codeType() const { return m_codeType; }
    // Level 1 first.
    const Rows& buyAllCellModelArray() const { return m_buyAllCellModelArray; }
    // Level 5 first.
    const Rows& sellAllCellModelArray() const { return m_sellAllCellModelArray; }

private:
    using Levels = std::array<QString, LevelCount>;

    void fillChange(int decimals);
    static void refreshSide(Rows& rows, const Levels& prices, const Levels& lots, const QString& yesterdayPrice,
                            bool buySide);
    static QString levelOf(const Levels& levels, int level);
    static void setLevel(Levels& levels, int level, const QString& text);

    QString m_nowPrice;
    QString m_yesterdayPrice;
    QString m_zdfd;
    QString m_zdPercent;
    QString m_displayNowPrice;
    QString m_displayZdfd;
    QString m_displayZdPercent;
    Levels m_buyPrices;
    Levels m_buyLots;
    Levels m_sellPrices;
    Levels m_sellLots;
    qint8 m_codeType = 0;
    Rows m_buyAllCellModelArray;
    Rows m_sellAllCellModelArray;
};
