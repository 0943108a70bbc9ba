#pragma once

#include <QString>

namespace pendrel {
class CTLKey2Value;
}

// The text of the key in one of the trade library's key-value packets (a reply, a session event,
// the request a reply answers, a module function's answer), read from GB18030
// (tools::CString2NSstring): "" when the key is missing.
QString replyText(const pendrel::CTLKey2Value& reply, const char* key);
