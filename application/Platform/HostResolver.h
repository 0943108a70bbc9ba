#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Blocking host-name resolution to IPv4 addresses.
//
// Contract: resolve() blocks the calling thread (never call it on the GUI thread); it gives
// the IPv4 addresses in dotted text in the resolver's order, or nothing when the name does
// not resolve or the request cannot be made. Thread-safe.
class HostResolver
{
public:
    virtual ~HostResolver();
    virtual std::optional<QStringList> resolve(const QString& host) = 0;

    // The system's resolver; never destroyed.
    static HostResolver& sharedInstance();
};
