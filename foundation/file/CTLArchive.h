#pragma once
// The typed binary serialisation stream of the libraries.
//
// An archive stores or loads, for its whole life, a 32-byte "#@language" head followed by items
// ('[', type code, 16-bit length, data: numbers, texts, raw bytes) and object frames ("{{" CRC
// name ... "}}" CRC) of registered run-time classes. It works over a file object (storing into
// its own buffer, written at WriteToFile or destruction; loading a memory file in place and any
// other file through a window that starts at 4096 bytes and grows only to the largest single
// request), over a CTLSmartBuffer, or over a fixed buffer. Numbers are converted on load to the
// type asked for; texts between the archive's code page and the local one.
//
// Every operation returns 0 or a code of file/TLArchiveCodes.h; nothing throws. Every length
// read from the data is checked against the bytes that remain before it is used. A fixed buffer
// shorter than the head, given for storing, gets no head and every write fails with
// TLARC_NO_ROOM_HEAD. Thread safety: none; one thread at a time.

#include "file/CTLObject.h"
#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"
#include "util/FastDelegate.h"
#include "util/mfcport/TLBasicString.h"

namespace pendrel {

class CTLFileObj;
struct CArcBaseData;
struct CArcObjectBegin;

// (type code, data, length): raw item readers. The first call of an item carries null data and
// the item's whole length.
using TLRawDataReader = fastdelegate::FastDelegate3<unsigned char, const void*, int>;

class CTLArchive {
 public:
  static constexpr unsigned int store = 0;
  static constexpr unsigned int load = 1;
  static constexpr int kHeadSize = 32;
  static constexpr int kWindowSize = 4096;
  static constexpr int kRawPiece = 4096;

  // descriptor null: language and code page 936, unless a loaded head names others.
  CTLArchive(CTLFileObj* file, unsigned int mode, CTLLangEncode* descriptor = nullptr);
  // Storing appends after what the buffer holds; loading reads its present contents.
  CTLArchive(CTLSmartBuffer* buffer, unsigned int mode, CTLLangEncode* descriptor = nullptr);
  CTLArchive(void* data, int length, unsigned int mode, CTLLangEncode* descriptor = nullptr);
  // Storing over a file: writes what was collected.
  ~CTLArchive();
  CTLArchive(const CTLArchive&) = delete;
  CTLArchive& operator=(const CTLArchive&) = delete;

  bool IsLoading() const { return (m_nMode & load) != 0; }
  bool IsStoring() const { return !IsLoading(); }
  const CTLLangEncode& GetLangEncode() const { return m_lang; }

  // Storing over a file: writes what was collected and empties the buffer; the file's Write
  // result (bytes or a file code), 0 when there is nothing to write.
  int WriteToFile();
  // Points the archive at another fixed buffer (position, end and mode); no head.
  void _init_archive(void* data, int length, unsigned int mode);

  int ReadData(char* array, int count);
  int ReadData(short* array, int count);
  int ReadData(int* array, int count);
  int ReadData(long long* array, int count);
  int ReadData(long* array, int count);
  int ReadData(float* array, int count);
  int ReadData(double* array, int count);
  int WriteData(const char* array, int count);
  int WriteData(const short* array, int count);
  int WriteData(const int* array, int count);
  int WriteData(const long long* array, int count);
  int WriteData(const long* array, int count);
  int WriteData(const float* array, int count);
  int WriteData(const double* array, int count);

  // The next text item in the local code page; text is unchanged on failure.
  int ReadString(tlstring& text);
  // A null or empty text writes an empty text item; a converted text above 65535 bytes writes
  // nothing and gives TLARC_TOO_LARGE.
  int WriteString(const char* text);
  // length bytes rounded down to whole elements of the type code's element size.
  int WriteRawData(unsigned char type, const void* data, int length);
  // The next item of any readable type: one null-data call with its length, then pieces of at
  // most 4096 bytes.
  int ReadRawData(TLRawDataReader reader);
  // One "CHugeData" object.
  int WriteHugeData(unsigned char type, const void* data, int length);
  int ReadHugeData(TLRawDataReader reader);
  // 0 at the next item head, -2 at a begin frame, -3 at an end frame, -1 at the end of the data.
  int SkipToNextBaseData();

  // One object frame; a null object writes a frame with 'n' in the name field's last byte.
  int WriteObject(CTLObject* object, const TLRuntimeClass* runtimeClass);
  // The object's own class, or CTLObject's for null.
  int WriteObject(CTLObject* object);
  // Loads the next frame into object, creating one of the stored class when it is null.
  // expected null takes any class; a stored class unrelated to it, or not registered, loads
  // nothing. Items the object does not read are skipped up to the end frame.
  int ReadObject(CTLObject*& object, const TLRuntimeClass* expected);
  // Expects the object's own class (any class for null).
  int ReadObject(CTLObject*& object);
  // 0 at the next intact begin frame, -3 at the end frame of the object being loaded, -1 at the
  // end of the data.
  int SkipToNextObject();

  // Lower steps.
  int _read_basedata(unsigned char type, void* array, int count);
  int _write_basedata(unsigned char type, const void* array, int count);
  int _read_data_head(CArcBaseData& item);
  int _read_data(CArcBaseData& item);
  int _write_data(const CArcBaseData& item);
  // The next n bytes in place, or null with nothing consumed.
  const char* _read_buffer(int n);
  // n reserved bytes to fill, or null.
  char* _write_buffer(int n);
  int _read_object_begin(CArcObjectBegin& frame);
  int _skip_to_object_end(unsigned short crc);
  void _init_lang_encode(CTLLangEncode* descriptor);

 private:
  // Memory: bytes in place (fixed buffers, memory files, a buffer being loaded). Growable: a
  // CTLSmartBuffer being stored into. Window: a file read through the own buffer.
  enum class Source { Memory, Growable, Window };

  // Makes n bytes readable at the position; false when the data has fewer.
  bool Fill(int n);
  bool Refill(int n);
  // Consumes the rest of the data.
  void MoveToEnd() { m_pPos = m_pEnd; }
  static int CheckRequest(unsigned char type, const void* array, int count);

  unsigned int m_nMode = store;
  Source m_source = Source::Memory;
  char* m_pPos = nullptr;
  char* m_pEnd = nullptr;
  CTLFileObj* m_pFile = nullptr;
  CTLSmartBuffer* m_pBuffer = nullptr;
  CTLSmartBuffer m_ownBuffer;
  bool m_bCollects = false;  // storing over a file
  bool m_bHeadless = false;  // storing, no room for the head
  CTLLangEncode m_lang;
  unsigned short m_nCurObjectCrc = 0;
};

}  // namespace pendrel
