#pragma once

#include "Platform/HostResolver.h"

// HostResolver over the system's name service (QHostInfo::fromName); other address families
// are skipped.
class SystemHostResolver : public HostResolver
{
public:
    std::optional<QStringList> resolve(const QString& host) override;
};
