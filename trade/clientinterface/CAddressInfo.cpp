#include "clientinterface/CAddressInfo.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "util/IntoContainer.h"
#include "util/TLSpliteString.h"

namespace {

constexpr size_t kHostCapacity = sizeof(CAddressInfo::m_szAddress);

std::vector<std::string> Pieces(const char* text, char separator) {
  std::vector<std::string> pieces;
  pendrel::TL_SpliteString(text, separator, pendrel::IntoContainer(pieces, 0));
  return pieces;
}

// Equal for two addresses exactly when Compare finds them equal: the host folded as strcasecmp
// folds it, then the port.
std::string IdentityOf(const CAddressInfo& address) {
  pendrel::CString host(address.m_szAddress);
  host.MakeLower();
  std::string identity(static_cast<const char*>(host));
  identity += '\0';
  identity += std::to_string(address.m_nPort);
  return identity;
}

// Puts added in at position as one insertion per address would: in front of position each
// lands before the one added just before it; at the end they keep their order.
void Insert(CAddressArray& array, const std::vector<CAddressInfo>& added, int position) {
  const int count = array.GetSize();
  const int addedCount = static_cast<int>(added.size());
  if (addedCount == 0 || !array.SetSize(count + addedCount)) return;
  const bool atEnd = position < 0 || position > count;
  const int at = atEnd ? count : position;
  for (int i = count - 1; i >= at; --i) array[i + addedCount] = array[i];
  for (int i = 0; i < addedCount; ++i) array[at + i] = added[static_cast<size_t>(atEnd ? i : addedCount - 1 - i)];
}

}  // namespace

void CAddressInfo::Empty() { std::memset(this, 0, sizeof *this); }

void CAddressInfo::SetAddress(const char* host) {
  std::memset(m_szAddress, 0, kHostCapacity);
  if (host != nullptr) std::strncpy(m_szAddress, host, kHostCapacity - 1);
}

void CAddressInfo::SetAddressAndPort(const char* host, const char* port) {
  SetAddress(host);
  m_nPort = static_cast<unsigned short>(port != nullptr ? std::atol(port) : 0);
}

int CAddressInfo::BuildFromString(const char* text) {
  Empty();
  const std::vector<std::string> pieces = Pieces(text, ':');
  if (pieces.size() >= 4) m_nGroup = static_cast<unsigned int>(std::atol(pieces[3].c_str()));
  if (pieces.size() >= 3) m_nWeight = static_cast<short>(std::atol(pieces[2].c_str()));
  if (pieces.size() >= 2) SetAddressAndPort(pieces[0].c_str(), pieces[1].c_str());
  return IsValid() ? 0 : -1;
}

pendrel::CString CAddressInfo::toString() const {
  pendrel::CString text;
  text.Format("%s:%u:%d:%u", m_szAddress, static_cast<unsigned>(m_nPort),
              static_cast<int>(m_nWeight), m_nGroup);
  return text;
}

int CAddressInfo::Compare(const char* host, unsigned short port) const {
  const int hosts = strcasecmp(m_szAddress, host != nullptr ? host : "");
  return hosts != 0 ? hosts : static_cast<int>(m_nPort) - static_cast<int>(port);
}

int CAddressInfo::Compare(const CAddressInfo& other) const {
  return Compare(other.m_szAddress, other.m_nPort);
}

// Duplicates are found through a set of the held addresses, so a long list costs its length.
// What the array has no room for is left out, as an insertion that fails would leave it.
int BuildAddrArray(const char* text, int position, CAddressArray& array) {
  std::unordered_set<std::string> held;
  for (int i = 0; i < array.GetSize(); ++i) held.insert(IdentityOf(array[i]));
  const size_t room = static_cast<size_t>(CAddressArray::kMaxCount - array.GetSize());
  std::vector<CAddressInfo> added;
  for (const std::string& piece : Pieces(text, '|')) {
    if (added.size() >= room) break;
    CAddressInfo address;
    if (address.BuildFromString(piece.c_str()) != 0 || !held.insert(IdentityOf(address)).second) continue;
    added.push_back(address);
  }
  Insert(array, added, position);
  return 0;
}

int AddrArrayToString(const CAddressArray& array, pendrel::CString& out) {
  for (int i = 0; i < array.GetSize(); ++i) {
    out += array[i].toString();
    out += '|';
  }
  return 0;
}
