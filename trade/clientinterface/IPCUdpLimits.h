#pragma once
// The most one IPv4 UDP datagram carries. Socket buffer sizes on this system run far above it,
// so an endpoint's largest datagram is its buffer size capped here: a larger one could never be
// sent.

inline constexpr int IPC_UDP_MAX_DATAGRAM = 65507;

inline int IPC_CapDatagram(int bufferSize) {
  return bufferSize < IPC_UDP_MAX_DATAGRAM ? bufferSize : IPC_UDP_MAX_DATAGRAM;
}
