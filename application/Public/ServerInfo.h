#pragma once

#include <QString>

// One quote server of a broker's server list: a name, an address (dotted IPv4 or host
// name) and a port.
class ServerInfo
{
public:
    ServerInfo() = default;
    // From one list entry "name=addr:port"; every field stays empty (port 0) when the entry
    // does not have that form. A port outside 1-65535 reads as 0.
    explicit ServerInfo(const QString& entry);

    // An address of at least 7 characters and a port other than 0.
    bool isLegal() const;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& addr() const { return m_addr; }
    void setAddr(const QString& addr) { m_addr = addr; }
    quint16 port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }

    bool operator==(const ServerInfo&) const = default;

private:
    QString m_name;
    QString m_addr;
    quint16 m_port = 0;
};
