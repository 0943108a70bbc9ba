#pragma once
// The stand-alone UDP message channel between the processes named in a peer table: section
// "IPCTab" of an INI file maps peer names to ports. The handler binds the port of its own name
// (or the next free one) and a watcher thread hands every datagram to g_funcInterMessage with
// the sender's peer name (empty when its port is not in the table).
//
// Address kinds: 1 sends to 127.0.0.1 and binds 127.0.0.1, so only local processes reach it;
// 2 broadcasts (255.255.255.255) and any other value is the IPv4 address itself (host order):
// those two bind every local address, as their peers on other machines need.
// Thread safety: start, stop and retry belong to one controlling thread; Send may run on any
// thread; the callback runs on the watcher thread. Stop joins the watcher before the socket goes.

#include <string>
#include <utility>
#include <vector>

#include "file/CTLObject.h"
#include "thread/CMutex.h"
#include "util/FastDelegate.h"

// (peer name, data, length)
using InterMessageFunc = fastdelegate::FastDelegate3<const char*, const char*, int, void>;

class CIpcHandler : public pendrel::CTLObject {
 public:
  static constexpr int STATE_RUNNING = 1;
  static constexpr int STATE_STOP_REQUESTED = 2;
  static constexpr int STATE_STOPPED = 3;
  static constexpr unsigned int KIND_LOOPBACK = 1;
  static constexpr unsigned int KIND_BROADCAST = 2;

  CIpcHandler() = default;
  ~CIpcHandler() override;
  CIpcHandler(const CIpcHandler&) = delete;
  CIpcHandler& operator=(const CIpcHandler&) = delete;

  // 0 started; 1 the own name has no port in the table; -3 no socket; -4 no port could be bound;
  // -1 the watcher thread could not be started.
  int Startup(const char* name, const char* tableFile, unsigned int addressKind);
  // Start again with what the last Startup stored; -1 while the socket is open.
  int CheckStartup();
  // Asks the watcher to end, joins it and closes the socket.
  void Stop();
  // Bytes sent; 0 when not started, the peer is unknown or has no positive port; -1 failed.
  int SendMessage(const char* peer, const char* data, int length);

  bool IsSocketOpen() const { return m_socket >= 0; }
  int GetOwnPort() const { return m_nOwnPort; }
  int GetState() const { return __atomic_load_n(&m_nState, __ATOMIC_ACQUIRE); }

 private:
  static void* WatcherThread(void* handler);
  void Watch();
  void ReadPeerTable();
  int PortOf(const std::string& peer) const;
  std::string PeerOfPort(int port) const;
  bool BindFrom(int firstPort);
  void CloseSocket();

  int m_socket = -1;
  pendrel::CMutex m_lock;
  int m_nOwnPort = -1;
  int m_nState = STATE_STOP_REQUESTED;
  unsigned int m_dwAddress = 0;
  unsigned int m_nAddressKind = 0;
  std::string m_strName;
  std::vector<std::pair<std::string, int>> m_peers;  // in file order, first of a name counts
  std::string m_strConfigPath;
  void* m_hWatcher = nullptr;
};
