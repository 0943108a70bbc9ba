/*
 * Appends each server name the walk reports, as converted text, and returns 0 to continue.
 */
#include "Trade/CServerListHandle.h"

#include "Trade/tools.h"

int CServerListHandle::LookupAddr(const char* serverName, const CAddressInfo&, unsigned int)
{
    m_serverNames.append(tools::CString2NSstring(serverName));
    return 0;
}
