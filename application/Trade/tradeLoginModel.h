#pragma once

#include <QString>

class QDebug;

// The parameters of one broker login, filled by a login window and read by the account's trade
// session at login; reset at logout. GUI thread. The passwords are never part of its debug
// output.
class tradeLoginModel
{
public:
    // Every text to "", HT mode off.
    void reseTradeLoginModel();

    // The logged-in quote user's id.
    const QString& strUserid() const { return m_strUserid; }
    void setStrUserid(const QString& text) { m_strUserid = text; }
    const QString& strBroker() const { return m_strBroker; }
    void setStrBroker(const QString& text) { m_strBroker = text; }
    // The unique broker id, a decimal number: the broker's connect mode.
    const QString& strUniqueQsid() const { return m_strUniqueQsid; }
    void setStrUniqueQsid(const QString& text) { m_strUniqueQsid = text; }
    const QString& strServer() const { return m_strServer; }
    void setStrServer(const QString& text) { m_strServer = text; }
    const QString& strAccount() const { return m_strAccount; }
    void setStrAccount(const QString& text) { m_strAccount = text; }
    const QString& strAccType() const { return m_strAccType; }
    void setStrAccType(const QString& text) { m_strAccType = text; }
    const QString& strTradePwd() const { return m_strTradePwd; }
    void setStrTradePwd(const QString& text) { m_strTradePwd = text; }
    // The communication password, or the dynamic password in HT mode.
    const QString& strCommPwd() const { return m_strCommPwd; }
    void setStrCommPwd(const QString& text) { m_strCommPwd = text; }
    // "AC" (verification-code login) or "QOVAN".
    const QString& strCrypt() const { return m_strCrypt; }
    void setStrCrypt(const QString& text) { m_strCrypt = text; }
    // Branch id.
    const QString& strYybid() const { return m_strYybid; }
    void setStrYybid(const QString& text) { m_strYybid = text; }
    // The broker's default communication password.
    const QString& strDefCommPWD() const { return m_strDefCommPWD; }
    void setStrDefCommPWD(const QString& text) { m_strDefCommPWD = text; }
    // The dynamic-password login of the "QOVAN" crypt.
    bool bHTMode() const { return m_bHTMode; }
    void setBHTMode(bool on) { m_bHTMode = on; }

private:
    QString m_strUserid;
    QString m_strBroker;
    QString m_strUniqueQsid;
    QString m_strServer;
    QString m_strAccount;
    QString m_strAccType;
    QString m_strTradePwd;
    QString m_strCommPwd;
    QString m_strCrypt;
    QString m_strYybid;
    QString m_strDefCommPWD;
    bool m_bHTMode = false;
};

// Broker, account, crypt, branch and mode; never the passwords.
QDebug operator<<(QDebug debug, const tradeLoginModel& login);
