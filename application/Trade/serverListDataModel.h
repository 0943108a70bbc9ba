#pragma once

#include <QString>

// One broker of the trade library's server list: its name, the six items of its type data
// (qsid_yybrid_yybid_version_authtypes_accounttypes) and its connect mode. Items the type data
// does not reach are empty; items after the sixth are ignored.
//
// Contract: a value; any one thread.
class serverListDataModel
{
public:
    serverListDataModel() = default;
    serverListDataModel(const QString& name, const QString& typeData, const QString& typeId);

    void resetData();

    const QString& strBrokerName() const { return m_brokerName; }
    const QString& strQsid() const { return m_qsid; }
    const QString& strYybrid() const { return m_yybrid; }
    const QString& strYybid() const { return m_yybid; }
    const QString& strVersion() const { return m_version; }
    const QString& strAuthType() const { return m_authType; }
    const QString& strAccountType() const { return m_accountType; }
    const QString& strConnectMode() const { return m_connectMode; }

private:
    QString m_brokerName{""};
    QString m_qsid{""};
    QString m_yybrid{""};
    QString m_yybid{""};
    QString m_version{""};
    QString m_authType{""};
    QString m_accountType{""};
    QString m_connectMode{""};
};
