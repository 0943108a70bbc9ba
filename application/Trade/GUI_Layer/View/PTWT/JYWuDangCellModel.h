#pragma once

#include <QString>

// One row of the five-level panel's bid or ask table, as display text. A row is made once, with
// its side name and badge; later replies change only its three values.
class JYWuDangCellModel
{
public:
    // What the panel shows for an empty or zero value.
    static inline const QString NoValue = QStringLiteral("- -");

    QString buyOrSellName() const { return m_buyOrSellName; }
    void setBuyOrSellName(const QString& name) { m_buyOrSellName = name; }
    QString dangWeiImageName() const { return m_dangWeiImageName; }
    void setDangWeiImageName(const QString& name) { m_dangWeiImageName = name; }
    // The level's price, or "- -".
    QString price() const { return m_price; }
    void setPrice(const QString& price) { m_price = price; }
    // The level's volume in lots, or "- -".
    QString shouShu() const { return m_shouShu; }
    void setShouShu(const QString& shouShu) { m_shouShu = shouShu; }
    // The previous close the row colours its price against.
    QString yesterdayPrice() const { return m_yesterdayPrice; }
    void setYesterdayPrice(const QString& price) { m_yesterdayPrice = price; }

private:
    QString m_buyOrSellName;
    QString m_dangWeiImageName;
    QString m_price;
    QString m_shouShu;
    QString m_yesterdayPrice;
};
