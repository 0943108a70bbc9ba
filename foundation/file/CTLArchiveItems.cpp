#include <algorithm>
#include <bit>
#include <cstring>

#include "file/CArcBaseData.h"
#include "file/CTLArchive.h"
#include "file/TLArchiveCodes.h"
#include "file/TLLittleEndian.h"
#include "util/TLLocalization.h"

namespace pendrel {

// Numbers are stored as the host holds them: the format is little-endian.
static_assert(std::endian::native == std::endian::little, "archive items are little-endian");
static_assert(sizeof(long) == 8, "long is stored as a 64-bit item");

int CTLArchive::CheckRequest(unsigned char type, const void* array, int count) {
  const int size = CArcBaseData::ElementSize(type);
  if (size == 0 || count < 0 || count > CArcBaseData::kMaxLength) return TLARC_TOO_LARGE;
  if (static_cast<long long>(count) * size > CArcBaseData::kMaxLength) return TLARC_TOO_LARGE;
  if (array == nullptr && count > 0) return TLARC_TOO_LARGE;
  return 0;
}

int CTLArchive::_read_data_head(CArcBaseData& item) {
  if (IsStoring()) return TLARC_READ_ON_STORE;
  if (!Fill(CArcBaseData::kHeadSize)) return TLARC_NO_ITEM;
  if (static_cast<unsigned char>(m_pPos[0]) != CArcBaseData::kMarker) return TLARC_NOT_ITEM;
  const unsigned char type = static_cast<unsigned char>(m_pPos[1]);
  if (CArcBaseData::ElementSize(type) == 0) {
    ++m_pPos;
    return TLARC_ZERO_SIZE;
  }
  item.m_cMarker = CArcBaseData::kMarker;
  item.m_cType = type;
  item.m_nLength = static_cast<unsigned short>(TL_GetLE16(m_pPos + 2));
  item.m_nCount = item.m_nLength / CArcBaseData::ElementSize(type);
  item.m_pData = nullptr;
  m_pPos += CArcBaseData::kHeadSize;
  return 0;
}

int CTLArchive::_read_data(CArcBaseData& item) {
  if (const int rc = _read_data_head(item)) return rc;
  if (item.m_nLength == 0) return 0;
  item.m_pData = _read_buffer(item.m_nLength);
  return item.m_pData != nullptr ? 0 : TLARC_SHORT_DATA;
}

int CTLArchive::_write_data(const CArcBaseData& item) {
  if (m_bHeadless) return TLARC_NO_ROOM_HEAD;
  char* out = _write_buffer(CArcBaseData::kHeadSize + item.m_nLength);
  bool headOnly = false;
  if (out == nullptr) {
    // A fixed buffer keeps the head when only the data has no room.
    if (m_source != Source::Memory) return TLARC_NO_ROOM_HEAD;
    out = _write_buffer(CArcBaseData::kHeadSize);
    if (out == nullptr) return TLARC_NO_ROOM_HEAD;
    headOnly = true;
  }
  out[0] = static_cast<char>(CArcBaseData::kMarker);
  out[1] = static_cast<char>(item.m_cType);
  TL_PutLE16(out + 2, item.m_nLength);
  if (headOnly) return TLARC_NO_ROOM_DATA;
  if (item.m_nLength > 0) std::memcpy(out + CArcBaseData::kHeadSize, item.m_pData, item.m_nLength);
  return 0;
}

int CTLArchive::_read_basedata(unsigned char type, void* array, int count) {
  if (const int rc = CheckRequest(type, array, count)) return rc;
  CArcBaseData item;
  if (const int rc = _read_data(item)) return rc;
  return item.ConvertTo(type, array, count);
}

int CTLArchive::_write_basedata(unsigned char type, const void* array, int count) {
  if (const int rc = CheckRequest(type, array, count)) return rc;
  if (IsLoading()) return TLARC_WRITE_ON_LOAD;
  CArcBaseData item;
  item.m_cType = type;
  item.m_nLength = static_cast<unsigned short>(count * CArcBaseData::ElementSize(type));
  item.m_pData = static_cast<const char*>(array);
  return _write_data(item);
}

int CTLArchive::ReadData(char* array, int count) {
  return _read_basedata(TLARC_CHAR, array, count);
}
int CTLArchive::ReadData(short* array, int count) {
  return _read_basedata(TLARC_INT16, array, count);
}
int CTLArchive::ReadData(int* array, int count) {
  return _read_basedata(TLARC_INT32, array, count);
}
int CTLArchive::ReadData(long long* array, int count) {
  return _read_basedata(TLARC_INT64, array, count);
}
int CTLArchive::ReadData(long* array, int count) {
  return _read_basedata(TLARC_INT64, array, count);
}
int CTLArchive::ReadData(float* array, int count) {
  return _read_basedata(TLARC_FLOAT, array, count);
}
int CTLArchive::ReadData(double* array, int count) {
  return _read_basedata(TLARC_DOUBLE, array, count);
}

int CTLArchive::WriteData(const char* array, int count) {
  return _write_basedata(TLARC_CHAR, array, count);
}
int CTLArchive::WriteData(const short* array, int count) {
  return _write_basedata(TLARC_INT16, array, count);
}
int CTLArchive::WriteData(const int* array, int count) {
  return _write_basedata(TLARC_INT32, array, count);
}
int CTLArchive::WriteData(const long long* array, int count) {
  return _write_basedata(TLARC_INT64, array, count);
}
int CTLArchive::WriteData(const long* array, int count) {
  return _write_basedata(TLARC_INT64, array, count);
}
int CTLArchive::WriteData(const float* array, int count) {
  return _write_basedata(TLARC_FLOAT, array, count);
}
int CTLArchive::WriteData(const double* array, int count) {
  return _write_basedata(TLARC_DOUBLE, array, count);
}

int CTLArchive::ReadString(tlstring& text) {
  CArcBaseData item;
  if (const int rc = _read_data(item)) return rc;
  if (item.m_cType != TLARC_TEXT) return TLARC_NOT_TEXT;
  if (item.m_nLength == 0) {
    text.clear();
    return 0;
  }
  int length = item.m_nLength;
  const char* converted = TL_L10N_InputString(item.m_pData, length, text, m_lang, 1);
  if (converted != text.c_str()) text.assign(converted, static_cast<std::size_t>(length));
  return 0;
}

int CTLArchive::WriteString(const char* text) {
  if (IsLoading()) return TLARC_WRITE_ON_LOAD;
  CArcBaseData item;
  item.m_cType = TLARC_TEXT;
  tlstring converted;
  if (text != nullptr && *text != 0) {
    int length = static_cast<int>(std::strlen(text));
    item.m_pData = TL_L10N_OutputString(text, length, converted, &m_lang, 1);
    // An item holds at most 65535 bytes: a longer text is refused, never cut or emptied.
    if (length > CArcBaseData::kMaxLength) return TLARC_TOO_LARGE;
    item.m_nLength = static_cast<unsigned short>(length);
  }
  return _write_data(item);
}

int CTLArchive::WriteRawData(unsigned char type, const void* data, int length) {
  const int size = CArcBaseData::ElementSize(type);
  if (size == 0 || length < 0) return TLARC_TOO_LARGE;
  const int whole = length / size * size;
  if (const int rc = CheckRequest(TLARC_CHAR, data, whole)) return rc;
  if (IsLoading()) return TLARC_WRITE_ON_LOAD;
  CArcBaseData item;
  item.m_cType = type;
  item.m_nLength = static_cast<unsigned short>(whole);
  item.m_pData = static_cast<const char*>(data);
  return _write_data(item);
}

int CTLArchive::ReadRawData(TLRawDataReader reader) {
  CArcBaseData item;
  if (const int rc = _read_data_head(item)) return rc;
  reader(item.m_cType, nullptr, item.m_nLength);
  for (int done = 0; done < item.m_nLength;) {
    const int piece = std::min(kRawPiece, item.m_nLength - done);
    const char* at = _read_buffer(piece);
    if (at == nullptr) return TLARC_SHORT_DATA;
    reader(item.m_cType, at, piece);
    done += piece;
  }
  return 0;
}

}  // namespace pendrel
