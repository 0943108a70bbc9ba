#pragma once
// The 36-byte begin frame of an archived object: "{{", the CRC-16/XMODEM of the name field
// (little-endian) and the 32-byte name field (class name, NUL padding; byte 31 'n' for a null
// object). The end frame is "}}" and the same CRC.

namespace pendrel {

struct CArcObjectBegin {
  static constexpr int kSize = 36;
  static constexpr int kEndSize = 4;
  static constexpr int kNameField = 32;
  static constexpr int kMaxName = 30;
  static constexpr char kNullMark = 'n';

  // Fills the frame for a class name of 1 to 30 characters; false for any other name.
  bool Build(const char* className, bool nullObject);
  // Reads a frame from 36 bytes; false when they do not start with "{{".
  bool Parse(const char* bytes);
  bool CrcMatches() const;
  void WriteBegin(char* out) const;
  void WriteEnd(char* out) const;
  bool IsNullObject() const { return m_name[kNameField - 1] == kNullMark; }
  // The stored class name, cut at 31 characters.
  const char* ClassName() const { return m_className; }

  // True when 4 bytes are an end frame; its CRC into crc.
  static bool IsEndFrame(const char* bytes, unsigned short& crc);

  unsigned short m_nCrc = 0;
  char m_name[kNameField] = {};

 private:
  unsigned short NameCrc() const;

  char m_className[kNameField] = {};
};

}  // namespace pendrel
