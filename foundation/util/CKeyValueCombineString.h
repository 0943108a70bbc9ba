#pragma once
// Renders pairs into a buffer as key, key-value separator, value, pair separator.

namespace pendrel {

class CTLSmartBuffer;

class CKeyValueCombineString {
 public:
  CKeyValueCombineString(CTLSmartBuffer* out, char keyValue, char pair)
      : m_pOut(out), m_cKeyValue(keyValue), m_cPair(pair) {}
  void HandleKeyValuye(const char* key, const char* value);

 private:
  CTLSmartBuffer* m_pOut;
  char m_cKeyValue;
  char m_cPair;
};

}  // namespace pendrel
