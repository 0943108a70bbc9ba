#include "FuzzTarget.h"

#include "clientinterface/CAddressInfo.h"
#include "clientinterface/CAddressInfoArray.h"
#include "clientinterface/CServerListInfo.h"
#include "clientinterface/qv_balance.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

std::string Folded(const char* text)
{
    pendrel::CString folded(text);
    folded.MakeLower();
    return std::string(static_cast<const char*>(folded));
}

// No address twice (host without case, port), and never more than the array's room.
void requireDistinct(const CAddressArray& addresses)
{
    std::set<std::pair<std::string, unsigned short>> seen;
    for (int i = 0; i < addresses.GetSize(); ++i) {
        if (!addresses[i].IsValid() || !seen.emplace(Folded(addresses[i].m_szAddress), addresses[i].m_nPort).second)
            std::abort();
    }
    if (addresses.GetSize() > CAddressArray::kMaxCount)
        std::abort();
}

// A name finds the first entry of that name in order.
void requireFirstFound(const CServerListInfo& list)
{
    std::set<std::string> named;
    for (int i = 0; i < list.GetEntryCount(); ++i) {
        const CQovanAddrInfo* entry = list.GetEntry(i);
        const char* name = entry->m_strName;
        if (*name != '\0' && named.insert(Folded(name)).second && list.FindAddrByName(name) != entry)
            std::abort();
    }
}

} // namespace

// The server and address lists of the trade configuration and of module calls. The first byte
// picks the merge mode and the add flags; the rest is a '|' address list for a session's
// candidates (merged onto itself) and for a server's balance alternatives, the "name=entry"
// lines of a server list's section, and both dormant list texts. No list holds an address
// twice; a name finds its first entry, and without the replace flag no name is added twice.
QOVAN_FUZZ_TARGET(server_lists)
{
    if (size == 0)
        return;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int merge = data[0] % 3;
    const unsigned int flags = (data[0] >> 2) & 3u;

    CAddressInfoArray candidates;
    candidates.BuildFromString(text.c_str(), CAddressInfoArray::MERGE_REPLACE);
    candidates.BuildFromString(text.c_str(), merge);
    requireDistinct(candidates.m_arrAddress);
    SetClientBalance("10.255.255.1", 1, text.c_str());
    SetClientBalance("10.255.255.1", 1, nullptr);

    CServerListInfo section;
    section.InitServerType("fuzz", nullptr);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const char* entry = equals == std::string::npos ? nullptr : line.c_str() + equals + 1;
        const bool replaces = (flags & CServerListInfo::ADD_REPLACE) != 0;
        if (section.AddAddressInfo(name.c_str(), entry, flags) == 0 && !replaces
            && section.FindAddrByName(name.c_str()) != section.GetEntry(section.GetEntryCount() - 1))
            std::abort();  // a new name is added once, at the end
    }
    requireFirstFound(section);
    if (section.GetEntryCount() > 0) {
        section.DeleteAddressInfo(section.GetEntry(0)->m_strName);
        requireFirstFound(section);
    }

    CServerListInfo dormant;
    dormant.InitServerListFromString("fuzz", 1, text.c_str(), 0);
    requireFirstFound(dormant);
    dormant.InitOtherServerListFromString("fuzz", 2, text.c_str());
    requireFirstFound(dormant);
}
