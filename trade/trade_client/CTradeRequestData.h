#pragma once
// One trade request as it goes to the server: the 299-byte head and the key=value fields. Keys
// of the transform table write their place in the head; only some of them, and every other key,
// also travel as lines.
// Thread safety: none; a request belongs to its builder, then to the session that packs it.

#include "trade_client/UltiTradeRequest.h"
#include "util/CTLKey2Value.h"

namespace pendrel {
class CTLLangEncode;
class CTLSmartBuffer;
}  // namespace pendrel

class CTradeRequestData : public pendrel::CTLKey2Value {
  TL_DECLARE_DYNCREATE(CTradeRequestData)

 public:
  CTradeRequestData();
  ~CTradeRequestData() override;

  void SetValue(const char* key, const char* text);
  void SetValue(const char* key, int value);
  // decimals < 0 formats with "%lf".
  void SetValue(const char* key, double value, int decimals);

  // Appends the head, "ND=1.0\n" and one line per field in codePage (null: as stored); returns
  // the buffer's length.
  int GetAskString(pendrel::CTLSmartBuffer& buffer, pendrel::CTLLangEncode* codePage) const;
  CTradeRequestData* CloneRequest() const;

  UltiTradeRequest& GetHead() { return m_head; }
  const UltiTradeRequest& GetHead() const { return m_head; }

 private:
  UltiTradeRequest m_head;
};
