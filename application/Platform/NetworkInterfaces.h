#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the machine's network interfaces (getifaddrs) tell the quote login.
// Reentrant; each call reads the interfaces afresh.
class NetworkInterfaces
{
public:
    // The 6-byte hardware address of the first interface that is up, running, not loopback
    // and has one.
    static std::optional<QByteArray> firstHardwareAddress();
    // The 6-byte hardware address of the named interface.
    static std::optional<QByteArray> hardwareAddressOf(const QString& name);
    // Some interface that is up, running and not loopback has an IPv4 address.
    static bool hasUsableIPv4();
};
