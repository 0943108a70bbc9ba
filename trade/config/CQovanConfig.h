#pragma once
// One configuration: a file name, a word of open flags and, while open, one store holding the
// content. The store's kind comes from the flags' low nibble or from the file name (1 INI,
// 2 XML, 3/4 registry key, 5 directory of files, 6 container file).
//
// Open flags beyond the kind: 0x10 the store opens (creating what is missing) at the first
// write; 0x20 create what is missing at open; 0x40 a failed open answers 0 and leaves no store;
// 0x80 the file is kept on disk in CTLBase64Ex text (INI and XML). An encoded file is decoded in
// memory only and written as a whole through a temporary file, so its plain text never reaches
// the disk; a file with any byte below 0x20 is read as plain and encoded at its next write.
// CTLBase64Ex is a file format, not protection.
//
// Changes live in the store until WriteToFile; closing, destroying or re-opening drops them.
// Codes: -2 no store, -3 already open, -4 no store for the kind, -6 no file name or missing
// file, -8 nothing to write, -13 missing file under 0x10; store codes pass through.
// Thread safety: none; the owner serialises access.

#include "config/CConfigBase.h"
#include "util/mfcport/CString.h"

inline constexpr unsigned int CONFIG_KIND_MASK = 0xF;
inline constexpr unsigned int CONFIG_KIND_INI = 1;
inline constexpr unsigned int CONFIG_KIND_XML = 2;
inline constexpr unsigned int CONFIG_KIND_REG_USER = 3;
inline constexpr unsigned int CONFIG_KIND_REG_MACHINE = 4;
inline constexpr unsigned int CONFIG_KIND_DISK = 5;
inline constexpr unsigned int CONFIG_KIND_FAT = 6;
inline constexpr unsigned int CONFIG_CREATE_ON_WRITE = 0x10;
inline constexpr unsigned int CONFIG_CREATE_MISSING = 0x20;
inline constexpr unsigned int CONFIG_IGNORE_FAILED_OPEN = 0x40;
inline constexpr unsigned int CONFIG_ENCODED = 0x80;

// Appends the whole file to buffer: 0; -1 it cannot be opened; -2 it is empty. The file is
// closed on every path.
int _read_file_to_buffer(const char* name, pendrel::CTLSmartBuffer& buffer);

class CQovanConfig : public pendrel::CTLObject {
 public:
  CQovanConfig();
  // Destroys the store; nothing is written.
  ~CQovanConfig() override;
  CQovanConfig(const CQovanConfig&) = delete;
  CQovanConfig& operator=(const CQovanConfig&) = delete;

  // With a name: opens that file (-3 while a store is open). Without: re-reads the stored file,
  // dropping unsaved changes. flags 0 keep the stored flags.
  int OpenFromFile(const char* name, unsigned int flags);
  // Opens text held in memory; neither name nor flags are stored.
  int OpenFromBuffer(const unsigned short* text, int length, unsigned int flags);
  int OpenFromBuffer(const char* text, int length, unsigned int flags);
  int CloseFile();
  // To name, or the stored name when it is null or empty.
  int WriteToFile(const char* name);
  int WriteToBuffer(pendrel::CTLSmartBuffer& buffer);
  bool IsModified();
  int QueryValue(const char* section, const char* key, pendrel::CString& value);
  int SetValue(const char* section, const char* key, const char* value);
  int QueryBinaryValue(const char* section, const char* key, pendrel::CTLSmartBuffer& buffer);
  int SetBinaryValue(const char* section, const char* key, const void* data, int length);
  int DeleteTree(const char* section);
  int FindKey(const char* section, unsigned int flags, ConfigKeyDelegate delegate);
  // True when this configuration owns the name.
  bool CheckConfigFileName(const char* name) const;
  // Drops the store and deletes the file (INI, XML and container kinds): 0, else -1.
  int DeleteFile();
  // The file's modification time in seconds, or -1.
  int GetFileModifyTime(const char* section, const char* key);
  // True when a store is open or the deferred open of 0x10 succeeds now.
  bool _CheckWrite();

  const pendrel::CString& GetFileName() const { return m_strFileName; }
  unsigned int GetOpenFlags() const { return m_nOpenFlags; }
  bool IsOpen() const { return m_pConfig != nullptr; }

  // The kind named by a file name, 0 when it names none.
  static unsigned int _GetConfigType(const char* name);
  // A new store of the kind, null when there is none for it.
  static CConfigBase* _CreateConfig(unsigned int kind);

 private:
  unsigned int Kind() const { return m_nOpenFlags & CONFIG_KIND_MASK; }
  void SetFileName(const char* name);
  void DestroyStore();
  int _OpenFromFile(unsigned int flags);
  template <class Char>
  int OpenStoreFromBuffer(const Char* text, int length, unsigned int flags);
  int _decode_file(const char* name, pendrel::CTLSmartBuffer& plain) const;
  int WriteEncoded(const char* target);

  CConfigBase* m_pConfig;
  pendrel::CString m_strFileName;
  unsigned int m_nOpenFlags;
};
