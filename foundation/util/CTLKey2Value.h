#pragma once
// The string-to-string map of requests and replies. Keys are stored lower case (ASCII A-Z only)
// by every entry point except SetValueAt and GetValueRefQuick; one value per key, the last one
// wins; values are stored as given. Iteration follows the hash table's layout. Not locked.

#include "file/CTLObject.h"
#include "util/CMap.h"
#include "util/mfcport/CString.h"

namespace pendrel {

class CTLArchive;
class CTLSmartBuffer;

class CTLKey2Value : public CTLObject {
  TL_DECLARE_DYNCREATE(CTLKey2Value)

 public:
  explicit CTLKey2Value(int unused = 0);
  CTLKey2Value(const CTLKey2Value&) = delete;
  CTLKey2Value& operator=(const CTLKey2Value&) = delete;
  ~CTLKey2Value() override;

  void SetValue(const char* key, const char* value);
  void SetValue(const char* key, int value);
  // Stores under the key exactly as given.
  void SetRawValue(const char* key, const char* value);
  virtual void SetValueAt(CString& key, const char* value);

  CString GetValue(const char* key) const;
  const char* GetValueRef(const char* key) const;
  // The key must already be lower case.
  const char* GetValueRefQuick(const CString& key) const;
  int HasValue(const char* key, CString& value);
  int RemoveKey(const char* key);
  void RemoveAll() { m_map.RemoveAll(); }

  // handler(key, value) for each entry; it must not change the map.
  template <class Handler>
  void ForEach(Handler handler) const {
    m_map.ForEach([&](const CString& key, const CString& value) {
      handler(key.c_str(), value.c_str());
    });
  }
  // Copies every entry of other, bucket layout included.
  void Clone(const CTLKey2Value& other);

  // A negative len runs to the NUL; parsed keys replace present ones.
  void ParseTextLine(const char* text, int len);
  void ParseTextURL(const char* text, int len);
  void ParseText(const char* text, const char* separators, int len);
  // Appends every pair and two counted zero bytes, returns the buffer's data. A key or value
  // holding the pair separator, or a key holding the key-value separator, cannot be rendered
  // faithfully: then nothing is appended and the result is null.
  const char* CombineToString(CTLSmartBuffer& out, const char* separators);
  // Converts the text (its "#@language" header, else GBK) to the local code page and parses it
  // as lines; -1 for a null buffer or a length <= 0.
  int ParseFromBuffer(char* buffer, int len);
  // ParseFromBuffer over the whole disk file at path: -1 when it cannot be opened or read, else
  // 0 (an empty file parses as nothing).
  int ParseFromFile(const char* path);

  int GetCount() const { return m_map.GetCount(); }

  // Storing: the entry count, then each key and value as texts. Loading empties the map and
  // reads the pairs back through SetValue, stopping at the first read that fails.
  void Serialize(CTLArchive& archive) override;

 private:
  bool CanRender(char keyValue, char pair) const;

  CMap<CString, const char*, CString, const char*> m_map;
};

// Reads one CTLKey2Value object (created when map is null).
CTLArchive& operator>>(CTLArchive& archive, CTLKey2Value*& map);

}  // namespace pendrel
