/*
 * Fills one trade server from a reply's attribute map, splits its port list into one port per
 * kind, and builds host:port text from the QOVAN port. setDataSource goes through setWt_port_All,
 * so the kind ports always match the stored list.
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsServerItemModel.h"

#include "Trade/tools.h"

void AddQsServerItemModel::setDataSource(const QVariantMap& attributes)
{
    // A missing attribute reads as an empty string, so every field is replaced and none is kept
    // from an earlier source.
    const auto attribute = [&attributes](const char* name) { return attributes.value(QLatin1String(name)).toString(); };
    m_yybrid = attribute("yybrid");
    m_wtid = attribute("wtid");
    m_wtName = attribute("wt_name");
    m_wtIp = attribute("wt_ip");
    setWt_port_All(attribute("wt_port"));
    m_wtSp = attribute("wt_sp");
    m_wtArea = attribute("wt_area");
}

void AddQsServerItemModel::setWt_port_All(const QString& ports)
{
    m_portAll = ports;
    // A kind the new list lacks has no port any more.
    m_portQovan.clear();
    m_portSsl.clear();
    m_portCert.clear();
    // A list that splitString rejects gives an empty optional, which leaves all three kind ports
    // empty.
    const tools::KeyValues byKind =
        tools::splitString(ports, QStringLiteral("|"), QStringLiteral(",")).value_or(tools::KeyValues());
    for (auto kind = byKind.begin(); kind != byKind.end(); ++kind) {
        // The three checks are separate substring tests, so a kind named QOVAN_SSL sets both
        // ports.
        if (kind.key().contains(QLatin1String("QOVAN")))
            m_portQovan = kind.value();
        if (kind.key().contains(QLatin1String("SSL")))
            m_portSsl = kind.value();
        if (kind.key().contains(QLatin1String("CERT")))
            m_portCert = kind.value();
    }
}

QString AddQsServerItemModel::getIpAndPortValue() const
{
    return m_portQovan.isEmpty() ? QString("") : QStringLiteral("%1:%2").arg(m_wtIp, m_portQovan);
}
