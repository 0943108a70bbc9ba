#include "clientinterface/CFlashFilter.h"

#include <zlib.h>

#include <cstdio>

#include "clientinterface/AnnouncedInflate.h"
#include "clientinterface/CFDBuffer.h"

namespace {

constexpr char kKindPlain = 'a';
constexpr char kKindZip = 'z';
constexpr int kZipLengths = 2 * FLASH_LENGTH_DIGITS;  // unpacked and packed length
constexpr int kCompressFrom = 1501;                    // packet length + 12

}  // namespace

int CFlashFilter::OnHandshake(pendrel::CTLSmartBuffer&) { return 0; }

pendrel::CTLPackFilter* CFlashFilter::Construct() { return new CFlashFilter; }

void CFlashFilter::ResetFilter() {
  m_bufRecv.Free();
  m_bufRecv.Init();
  m_refusals.End();
}

void CFlashFilter::Clone(pendrel::CTLPackFilter*) {}

int CFlashFilter::GetProperty(int) { return 0; }

int CFlashFilter::OnReadData(const char* data, int length, pendrel::CTLSmartBuffer& out) {
  const bool hasBytes = data != nullptr && length > 0;
  if (hasBytes && m_bufRecv.GetCapacity() == 0 && data[0] == '<') {
    out.AppendDataEx(data, length);
    return pendrel::TL_FILTER_LAST_PACKET;
  }
  if (hasBytes) m_bufRecv.AppendDataEx(data, length);
  // A frame that fails to expand is dropped and the next one read, so no empty packet goes out.
  while (m_bufRecv.LocateHeader() && m_bufRecv.IsDataFull()) {
    const bool handed = HandOutPacket(out);
    m_bufRecv.ResetHeader();
    if (handed) {
      m_refusals.End();
      return m_bufRecv.BufferedBytes() < FLASH_HEADER_LENGTH ? pendrel::TL_FILTER_LAST_PACKET
                                                             : pendrel::TL_FILTER_PACKET;
    }
  }
  return pendrel::TL_FILTER_INCOMPLETE;
}

bool CFlashFilter::HandOutPacket(pendrel::CTLSmartBuffer& out) {
  if (m_bufRecv.m_chKind == kKindZip) return ExpandBody(out);
  out.AppendDataEx(m_bufRecv.GetPackBuffer(), m_bufRecv.GetPackLen());
  return true;
}

// A 'z' body: the unpacked and the packed length in 6 digits each, then the packed bytes.
bool CFlashFilter::ExpandBody(pendrel::CTLSmartBuffer& out) {
  const char* body = m_bufRecv.GetPackBuffer();
  const int bodyLength = m_bufRecv.GetPackLen();
  const int version = m_bufRecv.m_nVersion;
  if (bodyLength <= kZipLengths) return false;
  const int unpacked = FlashReadLength(body, version);
  const int packed = FlashReadLength(body + FLASH_LENGTH_DIGITS, version);
  // The announced size is the peer's: checked before any room is made for it.
  if (packed + kZipLengths != bodyLength || unpacked <= 0 || unpacked > FD_MAX_BODY) {
    m_refusals.AddV("CFlashFilter bad zip lengths %d/%d.", unpacked, packed);
    return false;
  }
  if (!InflateAnnounced(body + kZipLengths, static_cast<uint32_t>(packed), static_cast<uint32_t>(unpacked), out)) {
    m_refusals.AddV("CFlashFilter unzip fail %d=>%d.", packed, unpacked);
    return false;
  }
  return true;
}

int CFlashFilter::OnWriteData(const char* data, int length, unsigned int flags,
                              pendrel::CTLSmartBuffer& out) {
  if (data == nullptr || length < 1) return pendrel::TL_FILTER_LAST_PACKET;
  if ((flags & FLASH_SEND_RAW) != 0) {
    out.AppendDataEx(data, length);
    return pendrel::TL_FILTER_LAST_PACKET;
  }
  // A length the digits cannot carry must not leave unframed on a framed link.
  if (!IsValidFlashLen(m_bufRecv.m_nVersion, length)) return FLASH_REFUSED;
  const bool mayCompress = (flags & FLASH_SEND_NO_ZIP) == 0 && length + 12 >= kCompressFrom;
  if (mayCompress && WriteCompressed(data, length, out)) return pendrel::TL_FILTER_LAST_PACKET;
  AppendHeader(kKindPlain, length, out);
  out.AppendDataEx(data, length);
  out.AppendDataEx("]", 1);
  return pendrel::TL_FILTER_LAST_PACKET;
}

bool CFlashFilter::WriteCompressed(const char* data, int length, pendrel::CTLSmartBuffer& out) {
  m_bufZip.SetDataLength(0);
  char* room = m_bufZip.AllocBuffer(length, -1);
  if (room == nullptr) return false;
  uLongf packed = static_cast<uLongf>(length);
  const int result = compress(reinterpret_cast<Bytef*>(room), &packed,
                              reinterpret_cast<const Bytef*>(data), static_cast<uLong>(length));
  const long long body = static_cast<long long>(packed) + kZipLengths;
  if (result != Z_OK || packed >= static_cast<uLongf>(length) ||
      !IsValidFlashLen(m_bufRecv.m_nVersion, body))
    return false;
  AppendHeader(kKindZip, static_cast<int>(body), out);
  AppendDigits(length, out);
  AppendDigits(static_cast<int>(packed), out);
  out.AppendDataEx(room, static_cast<int>(packed));
  out.AppendDataEx("]", 1);
  return true;
}

void CFlashFilter::AppendHeader(char kind, int bodyLength, pendrel::CTLSmartBuffer& out) const {
  char head[6] = {'[', 'f', '0', static_cast<char>('0' + m_bufRecv.m_nVersion), kind, 0};
  out.AppendDataEx(head, 5);
  AppendDigits(bodyLength, out);
}

void CFlashFilter::AppendDigits(int value, pendrel::CTLSmartBuffer& out) const {
  char digits[16];
  std::snprintf(digits, sizeof digits, m_bufRecv.m_nVersion == 1 ? "%06d" : "%06x", value);
  out.AppendDataEx(digits, FLASH_LENGTH_DIGITS);
}
