#pragma once

#include <QString>

// One holder account of a market of a trade account.
class AccountModel
{
public:
    const QString& strAccount() const { return m_strAccount; }
    void setStrAccount(const QString& account) { m_strAccount = account; }
    // The default holder account of its market.
    bool bDefAccount() const { return m_bDefAccount; }
    void setBDefAccount(bool isDefault) { m_bDefAccount = isDefault; }

private:
    QString m_strAccount;
    bool m_bDefAccount = false;
};
