#include "clientinterface/CFDProtoFilter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "clientinterface/AnnouncedInflate.h"
#include "config/lzp1/lzp1.h"

std::atomic<unsigned short> g_nFDZipLimit{1500};

namespace {

constexpr unsigned char kKindV1Plain = 0x09;
constexpr unsigned char kKindV1Lzp1 = 0x0A;
constexpr unsigned char kKind3x = 0x00;
constexpr unsigned char kKindV2Plain = 'v';
constexpr unsigned char kKindV2Packed = 'z';
constexpr unsigned char kKindUndecided = 'd';
constexpr unsigned char kInnerZlib = 'z';
constexpr unsigned char kInnerLzp1 = 'l';
constexpr char kTrailer[] = {0, 0, 0, 'T'};
constexpr int kTrailerLength = 4;
constexpr int kPackedHead = 9;  // inner kind, unpacked and packed lengths
constexpr int kV1Overhead = FD_HEADER_LENGTH;
constexpr int kV2Overhead = FD_HEADER_LENGTH + kTrailerLength;
constexpr int kBrokenWithoutMarker = 14;
constexpr int kMarkerLength = 4;
constexpr int kEscapeRun = 3;
constexpr char kHandshake[] = "\xFD\xFD\xFD\xFD" "00000004h000T";

bool IsTrailerKind(unsigned char kind) { return (kind >= 1 && kind <= 8) || kind > 0x0A; }

bool IsFD(char c) { return static_cast<unsigned char>(c) == FD_MARKER; }

void AppendHeader(pendrel::CTLSmartBuffer& out, int bodyLength, unsigned char kind) {
  char header[FD_HEADER_LENGTH + 1];
  std::memset(header, FD_MARKER, kMarkerLength);
  std::snprintf(header + kMarkerLength, sizeof header - kMarkerLength, "%08x",
                static_cast<unsigned int>(bodyLength));
  header[FD_HEADER_LENGTH - 1] = static_cast<char>(kind);
  out.AppendDataEx(header, FD_HEADER_LENGTH);
}

void AppendBigEndian(pendrel::CTLSmartBuffer& out, uint32_t value) {
  unsigned char bytes[4];
  putul(value, bytes);
  out.AppendDataEx(reinterpret_cast<char*>(bytes), 4);
}

// The 3.x walk: copies up to wanted bytes from in to out (out may be in), dropping the 0x00
// behind every third consecutive 0xFD. Returns the bytes produced, or -1 when the input ended
// before wanted bytes, or before the byte that follows a final run of three (waitForEscape).
int Unescape3x(const char* in, int available, int wanted, char* out, bool waitForEscape,
               int* escapes) {
  int read = 0;
  int written = 0;
  int run = 0;
  *escapes = 0;
  while (written < wanted && read < available) {
    const char c = in[read++];
    out[written++] = c;
    if (!IsFD(c)) {
      run = 0;
      continue;
    }
    if (++run != kEscapeRun) continue;
    if (read == available) {
      if (waitForEscape) return -1;
      break;
    }
    if (in[read] == 0) {
      ++read;
      ++*escapes;
      run = 0;
    }
  }
  return written < wanted && waitForEscape ? -1 : written;
}

void Write3x(pendrel::CTLSmartBuffer& out, const char* data, int length) {
  AppendHeader(out, length, kKind3x);
  int run = 0;
  for (int i = 0; i < length; ++i) {
    out.AppendDataEx(data + i, 1);
    run = IsFD(data[i]) ? run + 1 : 0;
    if (run == kEscapeRun) {
      out.AppendDataEx("", 1);
      run = 0;
    }
  }
}

void WriteV1(pendrel::CTLSmartBuffer& out, const char* data, int length, bool mayCompress) {
  if (mayCompress && length + kV1Overhead > g_nFDZipLimit.load(std::memory_order_relaxed)) {
    unsigned char* packed = nullptr;
    const uint32_t packedLength =
        Zipup(reinterpret_cast<const unsigned char*>(data), static_cast<uint32_t>(length), &packed);
    // A compressor that gives nothing falls back to the plain frame: the link stays framed.
    if (packedLength > 0 && packedLength < static_cast<uint32_t>(length)) {
      AppendHeader(out, static_cast<int>(packedLength), kKindV1Lzp1);
      out.AppendDataEx(reinterpret_cast<char*>(packed), static_cast<int>(packedLength));
      FreeMiddle(&packed);
      return;
    }
    FreeMiddle(&packed);
  }
  AppendHeader(out, length, kKindV1Plain);
  out.AppendDataEx(data, length);
}

void WriteV2(pendrel::CTLSmartBuffer& out, const char* data, int length, bool mayCompress) {
  if (mayCompress && length + kV2Overhead > g_nFDZipLimit.load(std::memory_order_relaxed)) {
    uLongf packedLength = static_cast<uLongf>(length);
    auto* packed = new unsigned char[static_cast<size_t>(length)];
    const int result = compress(packed, &packedLength, reinterpret_cast<const Bytef*>(data),
                                static_cast<uLong>(length));
    if (result == Z_OK && packedLength < static_cast<uLongf>(length)) {
      const int packedInt = static_cast<int>(packedLength);
      AppendHeader(out, kPackedHead + packedInt + kTrailerLength, kKindV2Packed);
      out.AppendDataEx(reinterpret_cast<const char*>(&kInnerZlib), 1);
      AppendBigEndian(out, static_cast<uint32_t>(length));
      AppendBigEndian(out, static_cast<uint32_t>(packedInt));
      out.AppendDataEx(reinterpret_cast<char*>(packed), packedInt);
      out.AppendDataEx(kTrailer, kTrailerLength);
      delete[] packed;
      return;
    }
    delete[] packed;
  }
  AppendHeader(out, length + kTrailerLength, kKindV2Plain);
  out.AppendDataEx(data, length);
  out.AppendDataEx(kTrailer, kTrailerLength);
}

// Expands an LZP1 stream into out; the expanded length, or 0 when it does not expand or
// announces more than a frame may expand to.
int ExpandLzp1(const char* stream, int length, pendrel::CTLSmartBuffer& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(stream);
  if (length < 4 || getul(bytes) > FD_MAX_UNPACKED) return 0;
  unsigned char* expanded = nullptr;
  const uint32_t n = Unzip(reinterpret_cast<const unsigned char*>(stream),
                           static_cast<uint32_t>(length), &expanded);
  if (n > 0) out.AppendDataEx(reinterpret_cast<char*>(expanded), static_cast<int>(n));
  FreeMiddle(&expanded);
  return static_cast<int>(n);
}

// True for 0 to 3 buffered bytes that are all marker bytes: the start of a frame, or nothing.
bool OnlyMarkerBytes(const CFDBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  if (length >= kMarkerLength) return false;
  for (int i = 0; i < length; ++i) {
    if (!IsFD(data[i])) return false;
  }
  return true;
}

}  // namespace

unsigned short SetFDZipLimit(unsigned short limit) { return g_nFDZipLimit.exchange(limit); }

int Read3xPacket(char* buffer, int length) {
  int escapes = 0;
  Unescape3x(buffer, length, length, buffer, false, &escapes);
  return escapes;
}

CFDProtoFilter::CFDProtoFilter(CheckProto checkProto) : m_fnCheckProto(checkProto) {}

CFDProtoFilter::~CFDProtoFilter() { m_bufRecv.Free(); }

int CFDProtoFilter::OnHandshake(pendrel::CTLSmartBuffer&) { return 0; }

pendrel::CTLPackFilter* CFDProtoFilter::Construct() {
  auto* copy = new CFDProtoFilter(m_fnCheckProto);
  copy->m_nDefaultProto = m_nDefaultProto;
  return copy;
}

void CFDProtoFilter::ResetFilter() {
  m_bufRecv.Free();
  m_bufRecv.Init();
  m_nWriteCount = 0;
  m_nProto = FD_PROTO_DETECT;
  m_nUnzipDelta = 0;
  m_refusals.End();
  m_escapedPackets.End();
}

void CFDProtoFilter::Clone(pendrel::CTLPackFilter*) {}

int CFDProtoFilter::GetProperty(int property) {
  switch (property) {
    case pendrel::TL_FILTER_PROP_EXPECTED:
      return m_bufRecv.GetPackLen(true);
    case pendrel::TL_FILTER_PROP_BUFFERED:
      return BufferedBytes();
    case pendrel::TL_FILTER_PROP_LENGTH_BIAS:
      return m_nUnzipDelta;
    default:
      return 0;
  }
}

int CFDProtoFilter::SetDefaultProto(int mode) {
  const int previous = m_nDefaultProto;
  m_nDefaultProto = mode;
  return previous;
}

int CFDProtoFilter::BufferedBytes() const {
  int length = 0;
  m_bufRecv.GetDataBuffer(length);
  return length;
}

int CFDProtoFilter::OnWriteData(const char* data, int length, unsigned int flags,
                                pendrel::CTLSmartBuffer& out) {
  if (data == nullptr || length <= 0) return pendrel::TL_FILTER_LAST_PACKET;
  const bool openOrV2 = m_nProto == FD_PROTO_DETECT || m_nProto >= FD_PROTO_V2;
  const bool defaultOpenOrV2 = m_nDefaultProto == FD_PROTO_DETECT || m_nDefaultProto >= FD_PROTO_V2;
  if (m_nWriteCount == 0 && openOrV2 && defaultOpenOrV2) {
    out.AppendDataEx(kHandshake, sizeof kHandshake - 1);
    m_nWriteCount += 2;
  } else {
    ++m_nWriteCount;
  }
  const bool mayCompress = (flags & FD_SEND_NO_ZIP) == 0;
  switch (m_nProto) {
    case FD_PROTO_RAW:
      return 0;
    case FD_PROTO_3X:
      Write3x(out, data, length);
      break;
    case FD_PROTO_V2:
      WriteV2(out, data, length, mayCompress);
      break;
    case FD_PROTO_DETECT:
      if (m_nDefaultProto == FD_PROTO_3X) {
        Write3x(out, data, length);
        break;
      }
      [[fallthrough]];
    default:
      WriteV1(out, data, length, mayCompress);
  }
  return pendrel::TL_FILTER_LAST_PACKET;
}

int CFDProtoFilter::OnReadData(const char* data, int length, pendrel::CTLSmartBuffer& out) {
  if (data != nullptr && length > 0) m_bufRecv.AppendDataEx(data, length);
  if (m_nProto == FD_PROTO_DETECT) ShakeHand();
  if (m_nProto == FD_PROTO_RAW) {
    m_bufRecv.SetDataLength(0);
    m_bufRecv.Init();
    return pendrel::TL_FILTER_PASS;
  }
  return ReadFrame(out);
}

void CFDProtoFilter::ShakeHand() {
  if (!m_fnCheckProto.empty()) {
    int length = 0;
    const char* bytes = m_bufRecv.GetDataBuffer(length);
    const int answer = m_fnCheckProto(bytes, length);
    if (answer == 1) m_nProto = FD_PROTO_RAW;
    if (answer != 0) return;
  }
  const CFDBuffer::LocateResult located = m_bufRecv.LocateHeader();
  // Markers passed over before a located header are gone now; the read that follows counts others.
  if (located != CFDBuffer::LOCATE_NO_MARKER) NoteBadHeaders();
  // A header cut by the chunk boundary decides nothing yet: the frame it begins will.
  if (located == CFDBuffer::LOCATE_INCOMPLETE || OnlyMarkerBytes(m_bufRecv)) return;
  const bool found = located == CFDBuffer::LOCATE_FOUND;
  const unsigned char kind = found ? m_bufRecv.m_chKind : FD_NO_KIND;
  // A handshake frame is an empty V2 packet, which the reader passes over.
  if (kind == kKindUndecided) return;
  if (IsTrailerKind(kind))
    m_nProto = FD_PROTO_V2;
  else if (kind == kKind3x)
    m_nProto = FD_PROTO_3X;
  else
    m_nProto = m_nDefaultProto == FD_PROTO_3X ? FD_PROTO_3X : FD_PROTO_V1;
}

int CFDProtoFilter::ReadFrame(pendrel::CTLSmartBuffer& out) {
  for (;;) {
    m_nUnzipDelta = 0;
    const CFDBuffer::LocateResult located = m_bufRecv.LocateHeader();
    NoteBadHeaders();
    if (located == CFDBuffer::LOCATE_NO_MARKER)
      return AnswerWithoutMarker(m_nProto == FD_PROTO_DETECT);
    if (located == CFDBuffer::LOCATE_INCOMPLETE) return pendrel::TL_FILTER_INCOMPLETE;
    int length = 0;
    char* data = m_bufRecv.GetDataBuffer(length);
    const int available = length - static_cast<int>(m_bufRecv.m_pPackBuffer - data);
    const unsigned char kind = m_bufRecv.m_chKind;
    const bool v2 = m_nProto == FD_PROTO_V2;
    const bool escaped =
        kind == kKind3x || (m_nProto == FD_PROTO_3X && kind != kKindV1Lzp1);
    if (!escaped && available < m_bufRecv.m_nPackLen) return pendrel::TL_FILTER_INCOMPLETE;
    const bool checksNextMarker = kind != kKind3x && m_nProto != FD_PROTO_3X && !v2;
    if (checksNextMarker && NextMarkerMissing()) return DropBroken();
    int packetLength = m_bufRecv.m_nPackLen;
    if (v2 && IsTrailerKind(kind)) {
      if (packetLength < kTrailerLength || m_bufRecv.m_pPackBuffer[packetLength - 1] != 'T')
        return DropBroken();
      packetLength -= kTrailerLength;
    }
    int escapes = 0;
    switch (HandOut(m_bufRecv.m_pPackBuffer, packetLength, kind, out, &escapes)) {
      case FrameOutcome::Incomplete:
        return pendrel::TL_FILTER_INCOMPLETE;
      case FrameOutcome::Failed:
        m_refusals.AddV("Packet expand error, kind %d.", kind);
        m_bufRecv.ResetHeader(0);
        return -1;
      case FrameOutcome::Packet:
        m_refusals.End();
        if (escapes > 0)
          m_escapedPackets.AddV("3.x data encode: %d", escapes);
        else
          m_escapedPackets.End();
        return FinishFrame(escapes);
      case FrameOutcome::Empty:
        m_bufRecv.ResetHeader(escapes);  // such as the handshake: read on
        break;
    }
  }
}

// The packet of the located frame into out. Incomplete when an escaped body has not fully arrived.
CFDProtoFilter::FrameOutcome CFDProtoFilter::HandOut(const char* packet, int length, unsigned int kind,
                                                     pendrel::CTLSmartBuffer& out, int* escapes) {
  *escapes = 0;
  if (kind == kKindV1Lzp1) {
    const int expanded = ExpandLzp1(packet, length, out);
    if (expanded <= 0) return FrameOutcome::Failed;
    m_nUnzipDelta = expanded - m_bufRecv.m_nPackLen;
    return FrameOutcome::Packet;
  }
  if (kind == kKind3x || m_nProto == FD_PROTO_3X) {
    int bufferLength = 0;
    const char* data = m_bufRecv.GetDataBuffer(bufferLength);
    const int available = bufferLength - static_cast<int>(packet - data);
    // Escapes only add bytes: no room before the body's bytes are here.
    if (available < length) return FrameOutcome::Incomplete;
    char* room = out.AllocBuffer(length, -1);
    if (room == nullptr) return FrameOutcome::Failed;
    if (Unescape3x(packet, available, length, room, true, escapes) < 0) return FrameOutcome::Incomplete;
    out.CommitData(length);
    return FrameOutcome::Packet;
  }
  if (kind == kKindV2Packed && m_nProto == FD_PROTO_V2)
    return ExpandV2(packet, length, out) ? FrameOutcome::Packet : FrameOutcome::Failed;
  if (length == 0) return FrameOutcome::Empty;
  out.AppendDataEx(packet, length);
  return FrameOutcome::Packet;
}

// A V2 'z' body: inner kind, unpacked length o, packed length p, then the packed bytes.
bool CFDProtoFilter::ExpandV2(const char* packet, int length, pendrel::CTLSmartBuffer& out) {
  if (length < kPackedHead) return false;
  const auto* head = reinterpret_cast<const unsigned char*>(packet);
  const uint32_t unpacked = getul(head + 1);
  const uint32_t packed = getul(head + 5);
  const int packedBytes = length - kPackedHead;
  if (packed != static_cast<uint32_t>(packedBytes) || unpacked == 0 || unpacked > FD_MAX_UNPACKED) return false;
  if (head[0] == kInnerLzp1) {
    pendrel::CTLSmartBuffer scratch;
    if (ExpandLzp1(packet + kPackedHead, packedBytes, scratch) != static_cast<int>(unpacked)) return false;
    scratch.TransferData(out);
  } else if (head[0] != kInnerZlib || !InflateAnnounced(packet + kPackedHead, packed, unpacked, out)) {
    return false;
  }
  m_nUnzipDelta = static_cast<int>(unpacked) - m_bufRecv.m_nPackLen;
  return true;
}

// After a V1 frame with more than a frame's header behind it, the next frame must follow at once.
bool CFDProtoFilter::NextMarkerMissing() {
  int length = 0;
  const char* data = m_bufRecv.GetDataBuffer(length);
  const long long fromHeader = length - (m_bufRecv.m_pHeader - data);
  if (fromHeader <= static_cast<long long>(m_bufRecv.m_nPackLen) + 2 * FD_HEADER_LENGTH) return false;
  const char* next = m_bufRecv.m_pPackBuffer + m_bufRecv.m_nPackLen;
  for (int i = 0; i < kMarkerLength; ++i) {
    if (!IsFD(next[i])) return true;
  }
  return false;
}

int CFDProtoFilter::AnswerWithoutMarker(bool versionOpen) {
  int length = 0;
  const char* data = m_bufRecv.GetDataBuffer(length);
  if (length >= kBrokenWithoutMarker) return DropBroken();
  bool markerStart = true;
  for (int i = 0; i < length && i < kMarkerLength; ++i) markerStart = markerStart && IsFD(data[i]);
  if (length == 0 || versionOpen || markerStart) return pendrel::TL_FILTER_INCOMPLETE;
  return DropBroken();
}

// Drops the buffered bytes but a trailing 1 to 3 marker bytes, which may begin the next frame.
int CFDProtoFilter::DropBroken() {
  int length = 0;
  char* data = m_bufRecv.GetDataBuffer(length);
  int kept = 0;
  while (kept < kMarkerLength - 1 && kept < length && IsFD(data[length - 1 - kept])) ++kept;
  if (kept > 0) std::memmove(data, data + length - kept, static_cast<size_t>(kept));
  m_bufRecv.SetDataLength(kept);
  m_bufRecv.Init();
  return -1;
}

void CFDProtoFilter::NoteBadHeaders() { m_refusals.Add("Packet head error.", m_bufRecv.m_nBadHeaders); }

int CFDProtoFilter::FinishFrame(int extra) {
  m_bufRecv.ResetHeader(extra);
  return BufferedBytes() < FD_HEADER_LENGTH ? pendrel::TL_FILTER_LAST_PACKET
                                            : pendrel::TL_FILTER_PACKET;
}
