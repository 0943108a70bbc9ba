#pragma once
// Text checks of the HTTP layer: a URL split into host, scheme, port and path; an address of
// four dotted decimal numbers, a colon and a port; a proxy setting "kind=address".
// Thread safety: pure functions.

#include "util/mfcport/CString.h"

// Scheme words: http gives 3 and port 80, https 0x100B and port 443, any other 0x1000 (port
// untouched). An explicit port is written instead, and then the scheme is not. The path (from
// the first '/') is written only when there is one. False without "://" or with a bad port.
bool HttpParseUrl(const char* url, pendrel::CString& host, unsigned int& scheme, unsigned int& port,
                  pendrel::CString& path);
bool IsCorrectIPPort(const char* text);
// "http=a.b.c.d:port" gives proxy type 0, "socks=a.b.c.d:port" type 5; anything else is refused
// and leaves the type untouched.
bool IsCorrectProxy(const char* text, unsigned int& proxyType);
