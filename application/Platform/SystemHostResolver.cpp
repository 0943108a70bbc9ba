#include "Platform/SystemHostResolver.h"

#include <QHostInfo>

std::optional<QStringList> SystemHostResolver::resolve(const QString& host)
{
    if (host.isEmpty())
        return std::nullopt;
    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError)
        return std::nullopt;
    QStringList addresses;
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            addresses.append(address.toString());
    }
    return addresses;
}
