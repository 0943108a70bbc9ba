#pragma once
// Process-wide start and stop of the network links (util/xml/socket_link.h): the libevent
// workers, the check thread and the [TCP] settings of an INI file (normally "client_tcp.ini"):
//   Nonagle            1 (default): accepted sockets get TCP no-delay
//   LogFileName        opens the network log channel (a new file each day, time and thread prefix)
//   SendDelay          comma-separated millisecond thresholds of the send-delay statistics
//   WriteSendDelayTime seconds between statistics lines (read only with thresholds and a channel)
//   ThreadCount        workers; absent or not positive: one per processor
// Thread safety: TL_NetInitialize and TL_NetClose are called by one thread at a time; the rest
// from any thread.

#include <netinet/in.h>

namespace pendrel {

constexpr unsigned int TL_TCP_NODELAY_OPTION = 0x8;

// Stores the path (cut to 259 characters) when not empty, reads the settings, starts the
// workers, then the check thread. 0, or 0x80070006 when a worker cannot be started (nothing is
// left running then, so it may be called again).
int TL_NetInitialize(const char* path);
// Reads the [TCP] settings again from the stored path; 0.
int TL_NetConfig();
// Stops the check thread, then every worker's loop, joins them and frees their records. 0.
int TL_NetClose();

// Settings in force.
const char* TL_NetSettingsPath();
unsigned int TL_NetTcpOptions();
int TL_NetLogChannel();
long TL_NetWriteSendDelayTime();
int TL_NetWorkerCount();

// Check thread, every pass: one statistics line "Delay," then "%ld,%ld," per bucket, then CR LF,
// to the network log channel once WriteSendDelayTime seconds have passed since the last line.
void WriteSendDelay();
// Formats a line into the network log channel when it is open.
void WriteNetErrorData(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Fills an IPv4 address: port in network order; a null or empty host gives the any-address and
// 1; a dotted address is taken as it is; else the first address of a (blocking) host-name lookup;
// 0x80070009 when it fails; else 0.
int TL_set_socket_address(sockaddr_in* address, const char* host, unsigned short port);
unsigned short TL_htons(unsigned short value);
unsigned int TL_htonl(unsigned int value);
unsigned int TL_inet_addr(const char* text);
// The first IPv4 address of the name in network order; 0 when it cannot be resolved.
unsigned int TL_gethostbyname(const char* host);

// Test seams.
// The check thread sleeps cycleMs per cycle and makes its pass over all links every passCycles
// cycles (10 and 100 normally); passCycles 0 leaves the passes to TL_NetCheckPass alone.
void TL_NetSetCheckTiming(unsigned int cycleMs, unsigned int passCycles);
// One flush and one pass over all links on the calling thread, now.
void TL_NetCheckPass();
// Host-name lookup: 0 and the address in network order, or non-zero when the name is unknown.
using TLHostLookup = int (*)(const char* host, unsigned int* address);
// Socket calls a test can replace: connect, and the pending error read when a connect completes.
using TLConnectCall = int (*)(int socket, const sockaddr* address, unsigned int length);
using TLPendingErrorCall = int (*)(int socket);
struct TLNetSystemCalls {
  TLHostLookup lookup = nullptr;
  TLConnectCall connect = nullptr;
  TLPendingErrorCall pendingError = nullptr;
};
// Null members (or a null record) restore the system's calls.
void TL_NetSetSystemCalls(const TLNetSystemCalls* calls);

}  // namespace pendrel
