#pragma once

#include <QString>

// A trade account's funds and asset figures, as display texts (two decimals), with the flags
// that say which figures the funds reply left to be computed. Not thread-safe; its account
// serialises access.
class ZichanDataModel
{
public:
    // Every figure but the cash and fund market value that enter the total assets back to "",
    // every flag to NO.
    void resetZichanDataModel();

    // Fund account and currency of the figures.
    const QString& strZjzh() const { return m_strZjzh; }
    void setStrZjzh(const QString& text) { m_strZjzh = text; }
    const QString& strHblx() const { return m_strHblx; }
    void setStrHblx(const QString& text) { m_strHblx = text; }
    // Total assets, total market value, total floating profit, today's profit.
    const QString& strZzc() const { return m_strZzc; }
    void setStrZzc(const QString& text) { m_strZzc = text; }
    const QString& strZsz() const { return m_strZsz; }
    void setStrZsz(const QString& text) { m_strZsz = text; }
    const QString& strZyk() const { return m_strZyk; }
    void setStrZyk(const QString& text) { m_strZyk = text; }
    const QString& strDryk() const { return m_strDryk; }
    void setStrDryk(const QString& text) { m_strDryk = text; }
    // Balance, frozen, withdrawable and available amounts.
    const QString& strZjye() const { return m_strZjye; }
    void setStrZjye(const QString& text) { m_strZjye = text; }
    const QString& strDjje() const { return m_strDjje; }
    void setStrDjje(const QString& text) { m_strDjje = text; }
    const QString& strKqje() const { return m_strKqje; }
    void setStrKqje(const QString& text) { m_strKqje = text; }
    const QString& strKyje() const { return m_strKyje; }
    void setStrKyje(const QString& text) { m_strKyje = text; }
    // The cash that enters the total assets; the fund market value that does when needAddJjsz.
    const QString& strSjje() const { return m_strSjje; }
    void setStrSjje(const QString& text) { m_strSjje = text; }
    const QString& strJjsz() const { return m_strJjsz; }
    void setStrJjsz(const QString& text) { m_strJjsz = text; }

    bool needAddJjsz() const { return m_needAddJjsz; }
    void setNeedAddJjsz(bool need) { m_needAddJjsz = need; }
    // The funds reply gave no usable market value: it is summed from the holdings.
    bool needCalcZsz() const { return m_needCalcZsz; }
    void setNeedCalcZsz(bool need) { m_needCalcZsz = need; }
    // The funds reply gave no usable total assets: they are computed.
    bool needCalcZzc() const { return m_needCalcZzc; }
    void setNeedCalcZzc(bool need) { m_needCalcZzc = need; }

private:
    QString m_strZjzh;
    QString m_strHblx;
    QString m_strZzc;
    QString m_strZsz;
    QString m_strZyk;
    QString m_strDryk;
    QString m_strZjye;
    QString m_strDjje;
    QString m_strKqje;
    QString m_strKyje;
    QString m_strSjje;
    QString m_strJjsz;
    bool m_needAddJjsz = false;
    bool m_needCalcZsz = false;
    bool m_needCalcZzc = false;
};
