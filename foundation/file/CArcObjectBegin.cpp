#include "file/CArcObjectBegin.h"

#include <cstring>

#include "file/TLLittleEndian.h"
#include "util/TLCrc16.h"

namespace pendrel {

bool CArcObjectBegin::Build(const char* className, bool nullObject) {
  const std::size_t length = className != nullptr ? std::strlen(className) : 0;
  if (length == 0 || length > static_cast<std::size_t>(kMaxName)) return false;
  std::memset(m_name, 0, sizeof m_name);
  std::memcpy(m_name, className, length);
  if (nullObject) m_name[kNameField - 1] = kNullMark;
  std::memcpy(m_className, className, length + 1);
  m_nCrc = NameCrc();
  return true;
}

bool CArcObjectBegin::Parse(const char* bytes) {
  if (bytes[0] != '{' || bytes[1] != '{') return false;
  m_nCrc = static_cast<unsigned short>(TL_GetLE16(bytes + 2));
  std::memcpy(m_name, bytes + 4, sizeof m_name);
  std::memcpy(m_className, m_name, kNameField - 1);
  m_className[kNameField - 1] = 0;
  return true;
}

bool CArcObjectBegin::CrcMatches() const { return NameCrc() == m_nCrc; }

void CArcObjectBegin::WriteBegin(char* out) const {
  out[0] = '{';
  out[1] = '{';
  TL_PutLE16(out + 2, m_nCrc);
  std::memcpy(out + 4, m_name, sizeof m_name);
}

void CArcObjectBegin::WriteEnd(char* out) const {
  out[0] = '}';
  out[1] = '}';
  TL_PutLE16(out + 2, m_nCrc);
}

bool CArcObjectBegin::IsEndFrame(const char* bytes, unsigned short& crc) {
  if (bytes[0] != '}' || bytes[1] != '}') return false;
  crc = static_cast<unsigned short>(TL_GetLE16(bytes + 2));
  return true;
}

unsigned short CArcObjectBegin::NameCrc() const {
  return TL_crc16(0, reinterpret_cast<const unsigned char*>(m_name), kNameField);
}

}  // namespace pendrel
