#pragma once
// Finds combined packets (FMProtocal.h) in received bytes: append the bytes to this buffer, call
// ParseData until it answers null, handing each packet to UnZipCombinPacket and removing it
// with ResetHeader.
// Thread safety: one thread at a time.

#include "clientinterface/FMProtocal.h"
#include "util/CTLSmartBuffer.h"

class CFMProtocalParse : public pendrel::CTLSmartBuffer {
 public:
  // Empties the buffer and forgets the located head.
  void InitParsePacket();
  // More than 18 bytes buffered.
  bool HeadEnough() const;
  // The first complete packet: its head (inside this buffer, valid until it changes) and its
  // total length; null while none is complete. Heads whose lengths cannot describe a packet
  // are passed over.
  const char* ParseData(int& length);
  // 1 when the packet was expanded into out, 0 when copied unchanged or it failed (out empty).
  // The announced length is bounded as _UnZipCombinPacket's (FMProtocal.h).
  static int UnZipCombinPacket(const char* packet, int length, pendrel::CTLSmartBuffer& out);
  // Removes everything up to the end of the located packet; the bytes left.
  int ResetHeader();

  const char* m_pHeader = nullptr;
};
