#pragma once
// A packet filter for bracketed frames (CFlashBuffer.h): "[f", version, kind 'a' (plain) or 'z'
// (zlib), 6 length digits, the body, "]". Packets go out in the version of the last frame read
// (version 02, hexadecimal lengths, until a version-01 frame arrives); packets whose frame would
// exceed 1500 bytes are compressed when that makes them shorter. A first chunk that begins
// with "<" (a policy request, say) is passed on unframed.
//
// OnReadData answers 3 (a packet in out, fewer than 11 bytes left, or the passed-on first
// chunk), 1 (a packet in out, more may follow: call again without new bytes) or 2 (no complete
// frame yet); it never reports a broken stream: bad frames are dropped and the reading goes on.
// A 'z' frame that does not expand to its announced length is dropped, never handed out short;
// one announcing more than its packed bytes can give (AnnouncedInflate.h) before any room is made.
// OnWriteData answers 3 (send out) or -1 when the packet is too long for a frame: the link then
// refuses the send and nothing goes out.
//
// Frames dropped for failing to expand are logged once a run, with their count when a packet
// comes out again (util/CTLLogRun.h).
//
// Thread safety: a filter belongs to one link, which calls it in order.

#include "clientinterface/CFlashBuffer.h"
#include "util/CTLLogRun.h"
#include "util/xml/CTLPackFilter.h"

class CFlashFilter : public pendrel::CTLPackFilter {
 public:
  // Send flags: 1 sends the packet unframed, 2 keeps it uncompressed.
  static constexpr unsigned int FLASH_SEND_RAW = 0x1;
  static constexpr unsigned int FLASH_SEND_NO_ZIP = 0x2;
  static constexpr int FLASH_REFUSED = -1;

  int OnReadData(const char* data, int length, pendrel::CTLSmartBuffer& out) override;
  int OnWriteData(const char* data, int length, unsigned int flags,
                  pendrel::CTLSmartBuffer& out) override;
  int OnHandshake(pendrel::CTLSmartBuffer& out) override;
  pendrel::CTLPackFilter* Construct() override;
  // Drops the buffered bytes; the version stays.
  void ResetFilter() override;
  void Clone(pendrel::CTLPackFilter* other) override;
  int GetProperty(int property) override;

  CFlashBuffer m_bufRecv;
  pendrel::CTLSmartBuffer m_bufZip;

 private:
  pendrel::CTLLogRun m_refusals{"refused frames"};

  bool HandOutPacket(pendrel::CTLSmartBuffer& out);
  bool ExpandBody(pendrel::CTLSmartBuffer& out);
  bool WriteCompressed(const char* data, int length, pendrel::CTLSmartBuffer& out);
  void AppendHeader(char kind, int bodyLength, pendrel::CTLSmartBuffer& out) const;
  void AppendDigits(int value, pendrel::CTLSmartBuffer& out) const;
};
