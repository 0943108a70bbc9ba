#pragma once

#include <QString>
#include <QVariantMap>

// One trade server of a broker branch from the broker service's detail reply ("wt_query_detail"):
// the "item" attributes as they came, the ports of the reply's port list by protocol kind, and the
// address text the trade library's server list takes.
//
// The port list holds entries "kind,port" separated by "|" (QOVAN,8002|SSL,443); an entry of
// another form is dropped and a later entry of a kind replaces an earlier one. A kind whose name
// contains QOVAN, SSL or CERT sets that port.
//
// Contract: a value; any one thread.
class AddQsServerItemModel
{
public:
    void setDataSource(const QVariantMap& attributes);
    void setWt_port_All(const QString& ports);
    // wt_ip:wt_port_qovan; empty when the port list names no QOVAN port, so that such a server
    // is never written with an address it cannot be reached at.
    QString getIpAndPortValue() const;

    const QString& yybrid() const { return m_yybrid; }
    const QString& wtid() const { return m_wtid; }
    const QString& wt_name() const { return m_wtName; }
    const QString& wt_ip() const { return m_wtIp; }
    const QString& wt_port_All() const { return m_portAll; }
    const QString& wt_port_qovan() const { return m_portQovan; }
    const QString& wt_port_ssl() const { return m_portSsl; }
    const QString& wt_port_cert() const { return m_portCert; }
    const QString& wt_sp() const { return m_wtSp; }
    const QString& wt_area() const { return m_wtArea; }

private:
    QString m_yybrid;
    QString m_wtid;
    QString m_wtName;
    QString m_wtIp;
    QString m_portAll;
    QString m_portQovan;
    QString m_portSsl;
    QString m_portCert;
    QString m_wtSp;
    QString m_wtArea;
};
