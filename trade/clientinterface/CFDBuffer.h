#pragma once
// The receive buffer of the link framing filter: bytes not yet handed out, and the frame header
// located in them. A frame is four 0xFD marker bytes, the body length as 8 hexadecimal digits,
// a kind byte and the body. The header pointers stay valid until the buffer changes.
// Thread safety: owned by one filter, which its link calls in order.

#include "util/CTLSmartBuffer.h"

// Header bytes in front of every frame body.
inline constexpr int FD_HEADER_LENGTH = 13;
// Bodies are 1 to FD_MAX_BODY bytes long.
inline constexpr int FD_MAX_BODY = 0x63FFFFF;
inline constexpr unsigned char FD_MARKER = 0xFD;
inline constexpr unsigned char FD_NO_KIND = 0xFF;

class CFDBuffer : public pendrel::CTLSmartBuffer {
 public:
  enum LocateResult {
    LOCATE_NO_MARKER = -1,  // no marker with a usable length in the bytes
    LOCATE_INCOMPLETE = 0,  // a marker with fewer than 13 bytes from it
    LOCATE_FOUND = 1,
  };

  // Clears the header state.
  void Init();
  // Scans for the first marker whose length is 1 to FD_MAX_BODY; markers with another length
  // are passed over and counted in m_nBadHeaders. When a good marker follows (whole or cut short),
  // the bytes through the first of the last one passed over go, so no bad marker is counted twice.
  LocateResult LocateHeader();
  // Removes everything up to the end of the located frame (body + extra bytes), garbage in front
  // included, and clears the header state; empties the buffer when the frame end lies beyond it.
  void ResetHeader(int extra);
  bool IsDataFull() const;
  char* GetPackBuffer() const { return m_pPackBuffer; }
  int GetPackLen(bool withHeader) const { return m_nPackLen + (withHeader ? FD_HEADER_LENGTH : 0); }

  char* m_pHeader = nullptr;
  char* m_pPackBuffer = nullptr;
  int m_nPackLen = 0;
  unsigned char m_chKind = FD_NO_KIND;
  int m_nBadHeaders = 0;  // markers the last LocateHeader passed over

 private:
  void DropFront(int count);
};

// The value of one length digit: up to '0' (and 0x80 and above) 0, then by character ranges.
int FDDigitValue(unsigned char c);
// The value of 8 length digits; any character counts by the readers' arithmetic.
int FDReadLength(const char* digits);
