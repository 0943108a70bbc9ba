#include "util/TLNetInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <cstring>

namespace pendrel {

namespace {

struct Candidate {
  unsigned int index;
  tagLocalAddr entry;
};

bool ToText(const sockaddr* address, char (&text)[16]) {
  memset(text, 0, sizeof text);
  const auto* in = reinterpret_cast<const sockaddr_in*>(address);
  return address != nullptr && inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr &&
         text[0] != '\0';
}

bool IsLoopback(const ifaddrs* entry) { return (entry->ifa_flags & IFF_LOOPBACK) != 0; }

}  // namespace

int TL_GetLocalAddrInfo(tagLocalAddr* list, int max, bool onlyRunning) {
  ifaddrs* all = nullptr;
  if (list == nullptr || max <= 0 || getifaddrs(&all) != 0) return 0;
  std::vector<Candidate> found;
  for (const ifaddrs* entry = all; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || IsLoopback(entry)) continue;
    if (onlyRunning && (entry->ifa_flags & IFF_RUNNING) == 0) continue;
    Candidate candidate{if_nametoindex(entry->ifa_name), {}};
    if (ToText(entry->ifa_addr, candidate.entry.address) &&
        ToText(entry->ifa_netmask, candidate.entry.netmask)) {
      found.push_back(candidate);
    }
  }
  freeifaddrs(all);
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) { return a.index < b.index; });
  const int count = std::min(max, static_cast<int>(found.size()));
  for (int i = 0; i < count; ++i) list[i] = found[i].entry;
  return count;
}

int GetMacInfo(int&, char* address, int) {
  ifaddrs* all = nullptr;
  if (address == nullptr || getifaddrs(&all) != 0) return -1;
  const sockaddr_ll* first = nullptr;
  unsigned int firstIndex = 0;
  for (const ifaddrs* entry = all; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET || IsLoopback(entry)) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    const unsigned int index = static_cast<unsigned int>(link->sll_ifindex);
    if (link->sll_halen == 6 && (first == nullptr || index < firstIndex)) {
      first = link;
      firstIndex = index;
    }
  }
  if (first != nullptr) memcpy(address, first->sll_addr, 6);
  freeifaddrs(all);
  return first != nullptr ? 0 : -1;
}

int TL_GetAdapterInfo(int& count, tagAdapterParam* adapter) {
  if (adapter == nullptr) return -1;
  adapter->number = static_cast<unsigned int>(count);
  return GetMacInfo(count, reinterpret_cast<char*>(adapter->mac), 6);
}

int TL_GetNetStatus(int& count, tabNetStatus* status) {
  if (status == nullptr) return -1;
  status->number = static_cast<unsigned int>(count);
  return GetMacInfo(count, reinterpret_cast<char*>(status->mac), 6);
}

bool TL_GetMACAddressNetBios(CString& text) {
  unsigned char mac[6] = {};
  int unused = 0;
  if (GetMacInfo(unused, reinterpret_cast<char*>(mac), 6) != 0) memset(mac, 0, sizeof mac);
  text.Format("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return text.Compare("00-00-00-00-00-00") != 0;
}

int TL_GetMacAddrString(CString& text, unsigned int) {
  TL_GetMACAddressNetBios(text);
  return 0;
}

int TL_GetMacAddrBuffer(unsigned char*, int, unsigned int) { return 0; }

int TL_GetHardDiskSerial(CString&) { return 0; }
int TL_GetBIOSSerialNumber(CString&) { return 0; }
void TL_GetCPUSerial(CString&) {}

unsigned char* TL_GetMachineCode(int& length) {
  length = 0;
  return nullptr;
}

unsigned int TL_GetLastHardDiskVolumeID() { return 0; }
int TL_GetDiskDriveCount() { return 0; }
const char* TL_GetDiskDriveSerialNumber(int) { return nullptr; }
const char* TL_GetDiskDriveModelNumber(int) { return nullptr; }
const char* TL_GetDiskDriveRevisionNumber(int) { return nullptr; }

}  // namespace pendrel
