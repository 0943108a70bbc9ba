#pragma once

#include <QStringList>

struct CAddressInfo;

// Collects the server names of one walk of a broker's server list (module_interface::
// ForeachServerList): LookupAddr is the walk's per-server callback.
//
// Contract: one walk, on the thread that runs it.
class CServerListHandle
{
public:
    // Keeps the name (GB18030) and answers 0, so that the walk goes on.
    int LookupAddr(const char* serverName, const CAddressInfo& address, unsigned int flags);

    const QStringList& serverNames() const { return m_serverNames; }

private:
    QStringList m_serverNames;
};
