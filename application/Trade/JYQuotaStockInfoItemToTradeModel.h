#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// One stock's quote as the trade side shows it: prices as texts at the stock's decimals, book
// volumes in lots of 100. The market, latest price and previous close start as "" and hold ""
// for an empty text (null, "", "NULL" or "NUL"); the other texts are null until set.
//
// The book has five levels on each side, numbered 1 to 5; another level reads a null text and
// is not set. Not thread-safe.
class JYQuotaStockInfoItemToTradeModel
{
public:
    static constexpr int BookLevels = 5;

    // Price decimals of the code.
    quint64 nPrecisionType() const { return m_nPrecisionType; }
    void setNPrecisionType(quint64 decimals) { m_nPrecisionType = decimals; }

    // The quote market code, e.g. "USHA".
    const QString& strStockMarket() const { return m_strStockMarket; }
    void setStrStockMarket(const QString& market);
    const QString& strStockName() const { return m_strStockName; }
    void setStrStockName(const QString& name) { m_strStockName = name; }
    const QString& strXinjia() const { return m_strXinjia; }
    void setStrXinjia(const QString& price);
    const QString& strZuoshou() const { return m_strZuoshou; }
    void setStrZuoshou(const QString& price);
    // Limit-up and limit-down prices.
    const QString& strZhangTing() const { return m_strZhangTing; }
    void setStrZhangTing(const QString& price) { m_strZhangTing = price; }
    const QString& strDieTing() const { return m_strDieTing; }
    void setStrDieTing(const QString& price) { m_strDieTing = price; }

    QString strBuyPrice(int level) const { return levelOf(m_strBuyPrice, level); }
    void setStrBuyPrice(int level, const QString& price) { setLevel(m_strBuyPrice, level, price); }
    QString strBuyAmount(int level) const { return levelOf(m_strBuyAmount, level); }
    void setStrBuyAmount(int level, const QString& lots) { setLevel(m_strBuyAmount, level, lots); }
    QString strSellPrice(int level) const { return levelOf(m_strSellPrice, level); }
    void setStrSellPrice(int level, const QString& price) { setLevel(m_strSellPrice, level, price); }
    QString strSellAmount(int level) const { return levelOf(m_strSellAmount, level); }
    void setStrSellAmount(int level, const QString& lots) { setLevel(m_strSellAmount, level, lots); }

private:
    using Book = std::array<QString, BookLevels>;

    static QString levelOf(const Book& book, int level);
    static void setLevel(Book& book, int level, const QString& text);

    quint64 m_nPrecisionType = 0;
    QString m_strStockMarket = QStringLiteral("");
    QString m_strStockName;
    QString m_strXinjia = QStringLiteral("");
    QString m_strZuoshou = QStringLiteral("");
    QString m_strZhangTing;
    QString m_strDieTing;
    Book m_strBuyPrice;
    Book m_strBuyAmount;
    Book m_strSellPrice;
    Book m_strSellAmount;
};
