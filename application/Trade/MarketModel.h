#pragma once

#include <QList>
#include <QString>

#include <memory>

class AccountModel;

// One market of a trade account (the Shanghai A-share market, say) as the login reply's holder
// table gives it: currency, code rules and holder accounts. Not thread-safe; its account
// serialises access.
class MarketModel
{
public:
    using AccountList = QList<std::shared_ptr<AccountModel>>;

    const QString& strMarketName() const { return m_strMarketName; }
    void setStrMarketName(const QString& name) { m_strMarketName = name; }
    // The market's key within its account.
    const QString& strMarketCode() const { return m_strMarketCode; }
    void setStrMarketCode(const QString& code) { m_strMarketCode = code; }
    // Currency.
    const QString& strHblx() const { return m_strHblx; }
    void setStrHblx(const QString& currency) { m_strHblx = currency; }
    const QString& strSjwtcl() const { return m_strSjwtcl; }
    void setStrSjwtcl(const QString& value) { m_strSjwtcl = value; }
    // Code rules: inclusion masks, "|", exclusion masks; the masks of each part separated by ";".
    const QString& strKeyCode() const { return m_strKeyCode; }
    void setStrKeyCode(const QString& rules) { m_strKeyCode = rules; }
    qint64 nCodeLen() const { return m_nCodeLen; }
    void setNCodeLen(qint64 length) { m_nCodeLen = length; }
    // The code type of the market's name.
    quint8 cCodeType() const { return m_cCodeType; }
    void setCCodeType(quint8 codeType) { m_cCodeType = codeType; }
    bool bdefMarket() const { return m_bdefMarket; }
    void setBdefMarket(bool isDefault) { m_bdefMarket = isDefault; }
    const AccountList& accArray() const { return m_accArray; }

    void addAccount(std::shared_ptr<AccountModel> account);
    // The first account of that number; null when none.
    std::shared_ptr<AccountModel> findAccount(const QString& account) const;
    // The default account's number, else the first account's; a null text without accounts.
    QString getOneAccount() const;
    // Whether the code passes the rules: no rules part after "|" accepts nothing; a code matching
    // an exclusion mask is rejected; otherwise it must match an inclusion mask. An exclusion part
    // without masks excludes nothing, while an inclusion part without masks admits every code.
    bool hasKeyCode(const QString& code) const;

private:
    QString m_strMarketName;
    QString m_strMarketCode;
    QString m_strHblx;
    QString m_strSjwtcl;
    QString m_strKeyCode;
    qint64 m_nCodeLen = 0;
    quint8 m_cCodeType = 0;
    bool m_bdefMarket = false;
    AccountList m_accArray;
};
