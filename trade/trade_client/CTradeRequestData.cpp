/*
 * Routes each field set on a trade request into the fixed binary head, through the transform
 * table, or into the key=value list, and writes both out in wire order. Each SetValue looks up the
 * key. A key without a row goes to the list. A key with a row has its converter write the head
 * field at that row's offset and width, and a converter result of 1 means the key also travels as
 * a line. GetAskString then emits the head, the version line and the list.
 */
#include "trade_client/CTradeRequestData.h"

#include <cstring>

#include "trade_client/TradeRequestTransforms.h"
#include "trade_client/TradeTextFunctions.h"
#include "util/CTLSmartBuffer.h"

TL_IMPLEMENT_DYNCREATE(CTradeRequestData, pendrel::CTLKey2Value)

namespace {

// The row's offset counts bytes from the start of the head.
unsigned char* FieldOf(UltiTradeRequest& head, const TRequestTransform& row) {
  return reinterpret_cast<unsigned char*>(&head) + row.offset;
}

}  // namespace

CTradeRequestData::CTradeRequestData() {
  // Every head byte is zeroed before the marker is set, so unset fields go out as zeros.
  std::memset(&m_head, 0, sizeof m_head);
  m_head.marker = UltiTradeRequest::kMarker;
}

CTradeRequestData::~CTradeRequestData() = default;

void CTradeRequestData::SetValue(const char* key, const char* text) {
  if (key == nullptr) return;
  const TRequestTransform* row = FindRequestTransform(key);
  if (row == nullptr || row->text(m_head, text, FieldOf(m_head, *row), row->width) == 1)
    CTLKey2Value::SetValue(key, text);
}

void CTradeRequestData::SetValue(const char* key, int value) {
  if (key == nullptr) return;
  const TRequestTransform* row = FindRequestTransform(key);
  if (row == nullptr || row->integer(m_head, value, FieldOf(m_head, *row), row->width) == 1)
    CTLKey2Value::SetValue(key, value);
}

void CTradeRequestData::SetValue(const char* key, double value, int decimals) {
  if (key == nullptr) return;
  const TRequestTransform* row = FindRequestTransform(key);
  // A converter result other than 1 means the head alone holds the value, so no text is formatted
  // or stored.
  if (row != nullptr && row->decimal(m_head, value, FieldOf(m_head, *row), row->width) != 1) return;
  pendrel::CString text;
  // For example, 2.5 with decimals 2 gives "2.50", while a negative count uses %lf's six places
  // and gives "2.500000".
  if (decimals >= 0)
    text.Format("%0.*lf", decimals, value);
  else
    text.Format("%lf", value);
  CTLKey2Value::SetValue(key, text.c_str());
}

int CTradeRequestData::GetAskString(pendrel::CTLSmartBuffer& buffer,
                                    pendrel::CTLLangEncode* codePage) const {
  // The head's raw bytes go first, in their memory layout, followed by the fixed version line and
  // then the fields.
  buffer.AppendData(reinterpret_cast<const char*>(&m_head), sizeof m_head, 0);
  buffer.AppendData("ND=1.0\n", 7, 0);
  ForEach([&](const char* key, const char* value) { AppendString(buffer, key, value, codePage); });
  int length = 0;
  buffer.GetDataBuffer(length);
  return length;
}

CTradeRequestData* CTradeRequestData::CloneRequest() const {
  auto* copy = new CTradeRequestData;
  copy->m_head = m_head;
  // Clone copies the key=value list; the head is copied separately as a plain struct.
  copy->Clone(*this);
  return copy;
}
