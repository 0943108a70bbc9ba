#pragma once
// The framing of packets on a trade link, as the link's packet filter. One packet goes out as one
// frame (CFDBuffer.h), large packets compressed; received bytes are collected and handed out one
// packet per call. Versions: V1 (kind 0x09 plain, 0x0A LZP1), V2 ('v' plain, 'z' compressed,
// 'h' handshake; a trailer 00 00 00 'T' ends the body) and 3.x (kind 0, 0xFD runs escaped). The
// first received frame settles the version; until then the filter writes its default version.
//
// OnReadData answers 0 (raw mode: pass the bytes on), 1 (a packet in out, 13 or more bytes
// still buffered: call again without new bytes), 2 (no complete frame yet), 3 (a packet in out,
// fewer than 13 bytes left) or -1: the stream is broken and the buffered bytes were dropped
// (a trailing 1 to 3 marker bytes are kept, since they may begin the next frame), or one frame
// failed to expand and only that frame was dropped (the frames behind it stay buffered and come
// out of the following calls). No empty packet is ever handed out.
//
// A 'z' body announcing more than its packed bytes can give (AnnouncedInflate.h), or a
// compressed body of any kind announcing more than FD_MAX_UNPACKED, fails to expand before any
// room is made for it; an escaped (3.x) body gets room only once its bytes are all buffered.
//
// Refused frames (bad length fields, bodies that fail to expand) are logged once a run, with
// their count when a packet comes out again (util/CTLLogRun.h), as are 3.x packets with escapes.
//
// Thread safety: a filter belongs to one link, which calls it in order; g_nFDZipLimit is shared
// by every filter of the process.

#include <atomic>
#include <cstdint>

#include "clientinterface/CFDBuffer.h"
#include "util/CTLLogRun.h"
#include "util/FastDelegate.h"
#include "util/xml/CTLPackFilter.h"

// The most a compressed frame may expand to: no trade reply is larger (the session refuses
// anything above it), so expanding further would only cost memory.
inline constexpr uint32_t FD_MAX_UNPACKED = 0x1000000;

// Packets whose frame would exceed this many bytes are compressed; 1500 at start.
extern std::atomic<unsigned short> g_nFDZipLimit;

class CFDProtoFilter : public pendrel::CTLPackFilter {
 public:
  enum ProtoMode {
    FD_PROTO_DETECT = 0,
    FD_PROTO_RAW = 1,
    FD_PROTO_3X = 2,
    FD_PROTO_V1 = 3,
    FD_PROTO_V2 = 4,
  };
  // Send flag that keeps a packet uncompressed.
  static constexpr unsigned int FD_SEND_NO_ZIP = 0x10;

  // Asked with all buffered bytes while the version is open: 1 settles raw mode, another
  // non-zero answer keeps it open, 0 lets the frames decide.
  using CheckProto = fastdelegate::FastDelegate2<const char*, int, int>;

  explicit CFDProtoFilter(CheckProto checkProto = CheckProto());
  ~CFDProtoFilter() override;

  int OnReadData(const char* data, int length, pendrel::CTLSmartBuffer& out) override;
  int OnWriteData(const char* data, int length, unsigned int flags,
                  pendrel::CTLSmartBuffer& out) override;
  int OnHandshake(pendrel::CTLSmartBuffer& out) override;
  pendrel::CTLPackFilter* Construct() override;
  void ResetFilter() override;
  void Clone(pendrel::CTLPackFilter* other) override;
  // 1: the current frame's full length; 2: bytes buffered; 3: m_nUnzipDelta.
  int GetProperty(int property) override;

  // Returns the previous default.
  int SetDefaultProto(int mode);
  int GetProto() const { return m_nProto; }

  CFDBuffer m_bufRecv;
  int m_nWriteCount = 0;
  int m_nDefaultProto = FD_PROTO_DETECT;
  int m_nProto = FD_PROTO_DETECT;
  CheckProto m_fnCheckProto;
  int m_nUnzipDelta = 0;

 private:
  pendrel::CTLLogRun m_refusals{"refused frames"};
  pendrel::CTLLogRun m_escapedPackets{"3.x packets with escapes"};


  void ShakeHand();
  int ReadFrame(pendrel::CTLSmartBuffer& out);
  int AnswerWithoutMarker(bool versionOpen);
  bool NextMarkerMissing();
  // What became of a located frame; the packet itself is in out, its length out's.
  enum class FrameOutcome { Packet, Empty, Failed, Incomplete };
  FrameOutcome HandOut(const char* packet, int length, unsigned int kind, pendrel::CTLSmartBuffer& out,
                       int* escapes);
  bool ExpandV2(const char* packet, int length, pendrel::CTLSmartBuffer& out);
  int DropBroken();
  int FinishFrame(int extra);
  void NoteBadHeaders();
  int BufferedBytes() const;
};

// Returns the previous threshold.
unsigned short SetFDZipLimit(unsigned short limit);
// Removes in place the 0x00 that follows every third consecutive 0xFD; the number removed.
int Read3xPacket(char* buffer, int length);
