#pragma once

#include <QString>

namespace pendrel {
class CTLKey2Value;
}

// The text of the key in one of the trade library's key-value packets (a reply, a session event,
// the request a reply answers, a module function's answer), read from GB18030
// (tools::CString2NSstring): "" when the key is missing.
QString replyText(const pendrel::CTLKey2Value& reply, const char* key);
// The number under the key; 0 when the key is missing or holds none.
quint64 replyNumber(const pendrel::CTLKey2Value& reply, const char* key);

// Where the trade library names the link of a session event, a reply or a request it took.
inline constexpr const char* LinkSerialKey = "link_serial";
