#include "Public/ServerInfo.h"

#include "Public/LeadingNumbers.h"

#include <QStringList>

namespace {

// A number that cannot be a port, such as a mistyped 70000, gives 0 (an unusable entry)
// instead of wrapping round to another server's port.
quint16 portOf(const QString& text)
{
    const qint64 value = leadingInteger(text);
    return value < 1 || value > 65535 ? 0 : quint16(value);
}

} // namespace

ServerInfo::ServerInfo(const QString& entry)
{
    if (entry.size() < 2)
        return;
    const QStringList nameAndPlace = entry.split(u'=');
    if (nameAndPlace.size() != 2)
        return;
    const QStringList addrAndPort = nameAndPlace[1].split(u':');
    if (addrAndPort.size() != 2)
        return;
    m_name = nameAndPlace[0];
    m_addr = addrAndPort[0];
    m_port = portOf(addrAndPort[1]);
}

bool ServerInfo::isLegal() const
{
    return m_addr.size() >= 7 && m_port != 0;
}
