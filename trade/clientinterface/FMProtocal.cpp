#include "clientinterface/FMProtocal.h"

#include <zlib.h>

#include <cstring>

#include "clientinterface/AnnouncedInflate.h"
#include "util/CTLSmartBuffer.h"
#include "util/TLLogEvent.h"

namespace {

// The head's own lengths must fit the bytes given.
bool HeadFits(const FMHeader& head, int length) {
  return head.wHeadLength >= FM_HEAD_LENGTH && head.wHeadLength <= head.dwTotalLength &&
         head.dwTotalLength <= static_cast<uint32_t>(length);
}

}  // namespace

FMHeader FMReadHeader(const char* bytes) {
  FMHeader head;
  std::memcpy(&head, bytes, sizeof head);
  return head;
}

void FMWriteHeader(const FMHeader& head, char* bytes) { std::memcpy(bytes, &head, sizeof head); }

int _ZipCombinPacket(const char* packet, int length, pendrel::CTLSmartBuffer& out) {
  out.SetDataLength(0);
  if (packet == nullptr || length < FM_HEAD_LENGTH) return 0;
  FMHeader head = FMReadHeader(packet);
  if (!HeadFits(head, length)) return 0;
  const int headLength = head.wHeadLength;
  const int rest = static_cast<int>(head.dwTotalLength) - headLength;
  out.AppendDataEx(packet, headLength);
  if (rest > 0) {
    pendrel::CTLSmartBuffer scratch;
    char* room = scratch.AllocBuffer(rest, -1);
    uLongf packed = static_cast<uLongf>(rest);
    if (room != nullptr &&
        compress(reinterpret_cast<Bytef*>(room), &packed,
                 reinterpret_cast<const Bytef*>(packet + headLength), static_cast<uLong>(rest)) == Z_OK &&
        packed < static_cast<uLongf>(rest)) {
      head.dwTotalLength = static_cast<uint32_t>(headLength + packed);
      head.bZip = 1;
      int written = 0;
      FMWriteHeader(head, out.GetDataBuffer(written));
      out.AppendDataEx(room, static_cast<int>(packed));
      return 1;
    }
  }
  out.AppendDataEx(packet + headLength, rest);
  return 0;
}

int _UnZipCombinPacket(const char* packet, int length, pendrel::CTLSmartBuffer& out) {
  out.SetDataLength(0);
  if (packet == nullptr || length < FM_HEAD_LENGTH) return 0;
  FMHeader head = FMReadHeader(packet);
  if (!HeadFits(head, length)) return 0;
  if (head.bZip != 1) {
    out.AppendDataEx(packet, static_cast<int>(head.dwTotalLength));
    return 0;
  }
  const int headLength = head.wHeadLength;
  const uint32_t packed = head.dwTotalLength - static_cast<uint32_t>(headLength);
  const uint32_t room = head.dwBodyLength;
  // The announced size is the peer's: checked before any room is made for it.
  out.AppendDataEx(packet, headLength);
  if (room > FM_MAX_BODY || !InflateAnnounced(packet + headLength, packed, room, out)) {
    out.SetDataLength(0);
    pendrel::TL_LogEventV("unzip fail %d=>%d\n", static_cast<int>(packed), static_cast<int>(room));
    return 0;
  }
  head.dwTotalLength = static_cast<uint32_t>(headLength) + room;
  head.bZip = 0;
  int written = 0;
  FMWriteHeader(head, out.GetDataBuffer(written));
  return 1;
}
