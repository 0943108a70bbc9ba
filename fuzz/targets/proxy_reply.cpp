#include "FuzzTarget.h"

#include "util/xml/CTLProxyHandle.h"

#include <string>

using namespace pendrel;

// The proxy's replies to a handshake. The first byte picks the proxy type (SOCKS4, HTTP, SOCKS5)
// and whether a user is set, the second how many bytes arrive at a time; the rest is what the
// proxy sends.
QOVAN_FUZZ_TARGET(proxy_reply)
{
    if (size < 2) return;
    static const char* const kTypes[] = {"socks4", "http", "socks5"};
    CTLProxyHandle proxy;
    proxy.SetProxyAddress("proxy.example");
    proxy.SetProxyPort(1080);
    proxy.SetProxyType(kTypes[data[0] % 3]);
    if ((data[0] & 0x80) != 0) {
        proxy.SetUserName("user");
        proxy.SetPassword("secret");
    }
    const std::size_t piece = data[1] == 0 ? size : data[1];
    const char* const host = "192.0.2.10";
    const unsigned short port = 443;
    char out[1024];
    if (proxy.OpenProxy(out, int(sizeof out), host, port) < 0) return;
    const char* const reply = reinterpret_cast<const char*>(data) + 2;
    for (std::size_t at = 0, left = size - 2; left > 0 && !proxy.IsHandshakeFinished();) {
        const std::size_t now = left < piece ? left : piece;
        if (proxy.OnServerReply(reply + at, int(now), out, int(sizeof out), host, port) < 0) break;
        at += now;
        left -= now;
    }
    proxy.TakeRemainder();
}
