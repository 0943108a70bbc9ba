#pragma once
// One process of the machine-wide inter-process register (CTLIPCRegister.h), 32 bytes in host
// byte order. The product mark holds up to 16 characters, the rest zero; a mark of 16 characters
// has no terminating zero, so marks are compared on their first 16 bytes.

#include <cstdint>

struct IPCRegRecord {
  uint32_t dwProcessID;
  uint32_t dwParentPID;
  char szProductMark[16];
  uint32_t dwEndpointID;
  uint16_t wRegKey;
  uint16_t wReserved;
};
static_assert(sizeof(IPCRegRecord) == 32, "register records are 32 bytes");

inline constexpr int IPC_MARK_BYTES = 16;
