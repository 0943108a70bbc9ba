#pragma once

#include <QString>

// The pending transfer: bank code, currency code, amount, fund and bank password, bank account
// and the request type (11 bank to securities account, 12 the other way, 0 none).
class zhuanzhangParam
{
public:
    static constexpr int BankToSecurities = 11;
    static constexpr int SecuritiesToBank = 12;

    const QString& strYhdm() const { return m_strYhdm; }
    void setStrYhdm(const QString& bankCode) { m_strYhdm = bankCode; }
    const QString& strHbdm() const { return m_strHbdm; }
    void setStrHbdm(const QString& currencyCode) { m_strHbdm = currencyCode; }
    const QString& strZzje() const { return m_strZzje; }
    void setStrZzje(const QString& amount) { m_strZzje = amount; }
    const QString& strZjmm() const { return m_strZjmm; }
    void setStrZjmm(const QString& fundPassword) { m_strZjmm = fundPassword; }
    const QString& strYhmm() const { return m_strYhmm; }
    void setStrYhmm(const QString& bankPassword) { m_strYhmm = bankPassword; }
    const QString& strYhzh() const { return m_strYhzh; }
    void setStrYhzh(const QString& bankAccount) { m_strYhzh = bankAccount; }
    int nReqType() const { return m_nReqType; }
    void setNReqType(int reqType) { m_nReqType = reqType; }

    // The six texts empty, the type 0.
    void resetData();

private:
    QString m_strYhdm;
    QString m_strHbdm;
    QString m_strZzje;
    QString m_strZjmm;
    QString m_strYhmm;
    QString m_strYhzh;
    int m_nReqType = 0;
};
