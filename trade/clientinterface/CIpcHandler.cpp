/*
 * Runs one UDP endpoint per named process. Startup reads the peer table, binds the named port or
 * the next free one, and starts a watcher thread that passes each datagram, with its sender's peer
 * name, to g_funcInterMessage. SendMessage looks up a peer's port and sends to the configured
 * address. The state word moves from running to stop requested to stopped, and both the watcher
 * and SendMessage check it.
 */
#include "clientinterface/CIpcHandler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "clientinterface/IPCNames.h"
#include "clientinterface/ipccommhandle.h"
#include "thread/TLThread.h"
#include "util/xml/inifile.h"

namespace {

constexpr int kDatagramRoom = 4096;
constexpr long kWatchWaitMicroseconds = 500000;

// Other kinds are taken as the IPv4 address itself in host order; SendMessage converts it with
// htonl.
unsigned int AddressOfKind(unsigned int kind) {
  if (kind == CIpcHandler::KIND_LOOPBACK) return INADDR_LOOPBACK;
  if (kind == CIpcHandler::KIND_BROADCAST) return INADDR_BROADCAST;
  return kind;
}

}  // namespace

CIpcHandler::~CIpcHandler() { Stop(); }

int CIpcHandler::Startup(const char* name, const char* tableFile, unsigned int addressKind) {
  m_nAddressKind = addressKind;
  m_dwAddress = AddressOfKind(addressKind);
  m_strName = name != nullptr ? name : "";
  m_strConfigPath = tableFile != nullptr ? tableFile : "";
  ReadPeerTable();
  // Only the table port to start from: BindFrom replaces it with the port actually bound, for
  // example 5002 when a table port of 5001 is taken.
  m_nOwnPort = PortOf(m_strName);
  if (m_nOwnPort < 1) return 1;
  m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_socket < 0) return -3;
  const int allow = 1;
  setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &allow, sizeof(allow));
  if (!BindFrom(m_nOwnPort)) {
    CloseSocket();
    return -4;
  }
  // Set before the thread starts; otherwise Watch would find the state not running and end at
  // once.
  __atomic_store_n(&m_nState, STATE_RUNNING, __ATOMIC_RELEASE);
  m_hWatcher = pendrel::TL_CreateThread(&CIpcHandler::WatcherThread, this, nullptr);
  if (m_hWatcher == nullptr) {
    __atomic_store_n(&m_nState, STATE_STOP_REQUESTED, __ATOMIC_RELEASE);
    return -1;
  }
  return 0;
}

int CIpcHandler::CheckStartup() {
  if (IsSocketOpen()) return -1;
  // Copies, because Startup reassigns m_strName and m_strConfigPath from the pointers it is given.
  const std::string name = m_strName;
  const std::string path = m_strConfigPath;
  return Startup(name.c_str(), path.c_str(), m_nAddressKind);
}

void CIpcHandler::ReadPeerTable() {
  m_peers.clear();
  if (m_strConfigPath.empty()) return;
  pendrel::CTLIniFile table;
  if (table.init_dic_from_file(m_strConfigPath.c_str()) < 0) return;
  table.get_section("IPCTab", [this](const pendrel::CString& key, const pendrel::CString& value) {
    // Adds a name only when it is not yet listed, so the first line for a name wins; a non-numeric
    // port reads as 0, which the callers treat as no port.
    if (PortOf(key.c_str()) == -1) m_peers.emplace_back(key.c_str(), std::atoi(value.c_str()));
  });
}

int CIpcHandler::PortOf(const std::string& peer) const {
  for (const auto& entry : m_peers)
    if (entry.first == peer) return entry.second;
  return -1;
}

std::string CIpcHandler::PeerOfPort(int port) const {
  for (const auto& entry : m_peers)
    if (entry.second == port) return entry.first;
  return std::string();
}

bool CIpcHandler::BindFrom(int firstPort) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Only the loopback kind is meant for this machine alone; the others reach other machines.
  address.sin_addr.s_addr = htonl(m_nAddressKind == KIND_LOOPBACK ? INADDR_LOOPBACK : INADDR_ANY);
  for (int port = firstPort; port <= static_cast<int>(IPC_LAST_PORT); ++port) {
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      m_nOwnPort = port;
      return true;
    }
  }
  return false;
}

void* CIpcHandler::WatcherThread(void* handler) {
  static_cast<CIpcHandler*>(handler)->Watch();
  return nullptr;
}

void CIpcHandler::Watch() {
  while (GetState() == STATE_RUNNING) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(m_socket, &readable);
    // The half-second limit makes the loop recheck the state at least that often.
    timeval limit{0, kWatchWaitMicroseconds};
    if (select(m_socket + 1, &readable, nullptr, nullptr, &limit) <= 0 || GetState() != STATE_RUNNING)
      continue;
    char buffer[kDatagramRoom] = {};
    sockaddr_in sender{};
    socklen_t senderLength = sizeof(sender);
    const ssize_t received =
        recvfrom(m_socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    // Rechecked after each wait, so no datagram reaches the callback once a stop is requested; a
    // datagram over 4096 bytes arrives cut short, as a UDP receive discards the excess.
    if (received <= 0 || GetState() != STATE_RUNNING) continue;
    const std::string peer = PeerOfPort(ntohs(sender.sin_port));
    if (g_funcInterMessage) g_funcInterMessage(peer.c_str(), buffer, static_cast<int>(received));
  }
  __atomic_store_n(&m_nState, STATE_STOPPED, __ATOMIC_RELEASE);
}

void CIpcHandler::Stop() {
  // Only a running state is moved, so a watcher's STOPPED is never overwritten.
  if (GetState() == STATE_RUNNING) __atomic_store_n(&m_nState, STATE_STOP_REQUESTED, __ATOMIC_RELEASE);
  // Wakes a watcher waiting on the socket; it ends before the socket is closed.
  if (m_socket >= 0) shutdown(m_socket, SHUT_RDWR);
  if (m_hWatcher != nullptr) {
    pendrel::TL_WaitThread(m_hWatcher, 0xFFFFFFFFu);
    m_hWatcher = nullptr;
  }
  CloseSocket();
}

void CIpcHandler::CloseSocket() {
  if (m_socket >= 0) close(m_socket);
  m_socket = -1;
}

int CIpcHandler::SendMessage(const char* peer, const char* data, int length) {
  // A zero length is allowed and sends an empty datagram.
  if (GetState() != STATE_RUNNING || m_socket < 0 || peer == nullptr || data == nullptr || length < 0)
    return 0;
  const int port = PortOf(peer);
  if (port < 1) return 0;
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_addr.s_addr = htonl(m_dwAddress);
  destination.sin_port = htons(static_cast<uint16_t>(port));
  const ssize_t sent = sendto(m_socket, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&destination), sizeof(destination));
  return sent >= 0 ? static_cast<int>(sent) : -1;
}
