#pragma once
// The parse handler that stores each pair into a key-value map as parsed.

namespace pendrel {

class CTLKey2Value;

class CFunctorHandle {
 public:
  explicit CFunctorHandle(CTLKey2Value* map) : m_pMap(map) {}
  void operator()(const char* key, const char* value);

 private:
  CTLKey2Value* m_pMap;
};

}  // namespace pendrel
