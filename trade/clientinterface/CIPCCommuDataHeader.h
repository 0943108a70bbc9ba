#pragma once
// The head of an inter-process module packet, read in place over the packet's bytes. Seven
// little-endian u32 words: marker 0xFAFBFCFD, total length, head length (28, the offset of the
// text section), receiver id, sender's context id, text section length (0, or 16 + text + 1),
// payload length. The text section is the sender's 16-byte language string, the text and a NUL;
// the payload follows it.

#include "util/mfcport/CString.h"

class CIPCCommuDataHeader {
 public:
  static constexpr unsigned int MARKER = 0xFAFBFCFD;
  static constexpr int HEAD_BYTES = 28;
  static constexpr int LANGUAGE_BYTES = 16;

  enum Word { kMarker, kTotal, kHeadLength, kReceiverId, kContextId, kTextLength, kPayloadLength };

  // The header over the first 28 bytes of packet (the caller checked there are that many).
  static const CIPCCommuDataHeader* At(const char* packet) {
    return reinterpret_cast<const CIPCCommuDataHeader*>(packet);
  }
  static void Write(char* packet, Word word, unsigned int value);

  unsigned int Get(Word word) const;
  // The text converted from the sender's language to the local one, or as sent when no
  // conversion applies; empty without text. The caller checked that the text section fits.
  void GetTextData(pendrel::CString& text) const;
  const char* TextSection() const { return reinterpret_cast<const char*>(this) + HEAD_BYTES; }
  const char* Payload() const { return TextSection() + Get(kTextLength); }

 private:
  CIPCCommuDataHeader() = default;
};
